/*
 * Answers which structures belong with a picked one, first as names and then as objects. The names
 * come from the provider that the set chooses for the structure, and the objects are found by
 * matching those names against the object list, so GetLinkedObjects builds on GetLinkedNames.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Container.h"
#include "scene/rules/IRelatedStructureProvider.h"
#include "scene/structures/IStructureObjectList.h"

namespace velmora {

// The structures linked to a picked structure by its relation provider.
class ILinkedObjectProvider {
 public:
  virtual ~ILinkedObjectProvider() = default;
  // May hold the structure's own name and names without a loaded object. Empty for a structure
  // that is no longer alive.
  virtual std::vector<std::string> GetLinkedNames(const std::shared_ptr<engine::GameObject>& structure) = 0;
  // The loaded model's objects of those names (structures not loaded are missing).
  virtual std::vector<std::shared_ptr<engine::GameObject>> GetLinkedObjects(
      const std::shared_ptr<engine::GameObject>& structure) = 0;
};

class LinkedObjectProvider : public ILinkedObjectProvider {
 public:
  using Deps = engine::Inject<IRelationProviderSet, IStructureObjectList>;
  LinkedObjectProvider(std::shared_ptr<IRelationProviderSet> providers, std::shared_ptr<IStructureObjectList> objects)
      : providers_(std::move(providers)), objects_(std::move(objects)) {}

  std::vector<std::string> GetLinkedNames(const std::shared_ptr<engine::GameObject>& structure) override;
  std::vector<std::shared_ptr<engine::GameObject>> GetLinkedObjects(
      const std::shared_ptr<engine::GameObject>& structure) override;

 private:
  std::shared_ptr<IRelationProviderSet> providers_;
  std::shared_ptr<IStructureObjectList> objects_;
};

}  // namespace velmora
