#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Container.h"
#include "scene/regions/IRegionActions.h"
#include "scene/regions/IRegionSetNavigator.h"
#include "scene/rules/LinkedObjectProvider.h"
#include "scene/structures/StructureCatalog.h"
#include "scene/visibility/ILinkedVisibility.h"
#include "scene/visibility/IVisibilityChangeNotifier.h"

namespace velmora {

// Related structures come from the structure's relation provider. Those
// the loaded content lacks are brought in by adding their content packages
// (their records' groups) through the region set navigator.
class RegionActions : public IRegionActions, public std::enable_shared_from_this<RegionActions> {
 public:
  using Deps = engine::Inject<ILinkedObjectProvider, IRegionSetNavigator, StructureCatalog, ILinkedVisibility,
                              IVisibilityChangeNotifier>;
  RegionActions(std::shared_ptr<ILinkedObjectProvider> linked, std::shared_ptr<IRegionSetNavigator> navigator,
                std::shared_ptr<StructureCatalog> catalog, std::shared_ptr<ILinkedVisibility> steps,
                std::shared_ptr<IVisibilityChangeNotifier> notifier);

  bool HasRelatedStructures(const std::shared_ptr<engine::GameObject>& structure) override;
  engine::Task<void> ShowRelatedStructuresAsync(std::shared_ptr<engine::GameObject> structure) override;
  engine::Task<void> HideRelatedStructuresAsync(std::shared_ptr<engine::GameObject> structure) override;

 private:
  std::shared_ptr<ILinkedObjectProvider> linked_;
  std::shared_ptr<IRegionSetNavigator> navigator_;
  std::shared_ptr<StructureCatalog> catalog_;
  std::shared_ptr<ILinkedVisibility> steps_;
  std::shared_ptr<IVisibilityChangeNotifier> notifier_;
  // What each structure's show made visible.
  std::map<const engine::GameObject*, std::vector<std::weak_ptr<engine::GameObject>>> shown_;
};

}  // namespace velmora
