#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Container.h"
#include "engine/core/GameObject.h"
#include "scene/services/IMaterialVariantService.h"

namespace velmora {

// The structure container of the scene: the object whose direct children
// are structure objects, found by its name.
struct StructureContainer {
  static constexpr std::string_view kName = "Structures";
  static std::shared_ptr<engine::GameObject> Find();
};

// Shows only some direct children of the structure container.
class ContainerChildVisibility {
 public:
  using Deps = engine::Inject<IMaterialVariantService>;
  explicit ContainerChildVisibility(std::shared_ptr<IMaterialVariantService> materials)
      : materials_(std::move(materials)) {}

  // Activates the children that are among the objects and deactivates the
  // others, then restores the highlight materials. Nothing without a container.
  void ShowOnly(const std::vector<std::shared_ptr<engine::GameObject>>& objects);
  void ShowAll();

 private:
  std::shared_ptr<IMaterialVariantService> materials_;
};

class IContainerStructureList {
 public:
  virtual ~IContainerStructureList() = default;
  // The container's direct children that are bones, in child order.
  virtual std::vector<std::shared_ptr<engine::GameObject>> GetContainerStructures() = 0;
};

class ContainerStructureList : public IContainerStructureList {
 public:
  std::vector<std::shared_ptr<engine::GameObject>> GetContainerStructures() override;
};

}  // namespace velmora
