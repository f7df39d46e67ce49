/*
 * Ties the list of loaded structures to what stands under the model root, so that the last
 * registered load is what the other methods report and snapshot.
 */
#include "viewer/model/ModelObjectRegistry.h"

#include <unordered_set>

namespace velmora {

std::shared_ptr<engine::GameObject> ModelObjectRegistry::ModelRoot() {
  // Null as long as nothing is registered, even when the root itself exists.
  if (structures_.empty() || !root_ || !engine::IsAlive(root_)) return nullptr;
  return root_->GetGameObject();
}

VisibilitySnapshot ModelObjectRegistry::CaptureVisibility() {
  return VisibilitySnapshot::Capture(structures_, keyState_ ? keyState_->ContentId() : std::string());
}

void ModelObjectRegistry::RestoreVisibility(const VisibilitySnapshot* snapshot) {
  if (!snapshot) return;
  VisibilitySnapshot::Restore(structures_, *snapshot);
  current_ = *snapshot;
}

void ModelObjectRegistry::Register(const std::vector<std::shared_ptr<engine::GameObject>>& objects) {
  std::unordered_set<const engine::GameObject*> kept;
  // Children are matched by identity; an empty list therefore clears the root.
  for (const auto& object : objects) kept.insert(object.get());
  if (root_ && engine::IsAlive(root_)) {
    // Walks a copy of the child list, since destroying a child may change the original.
    for (const auto& child : std::vector(root_->Children())) {
      if (!kept.contains(child.get())) engine::Object::Destroy(child);
    }
  }
  structures_ = objects;
}

}  // namespace velmora
