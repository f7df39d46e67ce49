/*
 * Hides parts by switching off direct children of the root, with activeStates_ holding the flags
 * of the one isolation in force.
 */
#include "viewer/display/HiddenDisplayMode.h"

#include "viewer/display/KeptTransforms.h"

namespace velmora {

void HiddenDisplayMode::Apply(engine::Transform& root, const std::vector<std::shared_ptr<engine::GameObject>>& kept) {
  // Must come before the flags are read: otherwise a second Apply would record children hidden by
  // the first as inactive, and Restore would leave them hidden.
  Restore(&root);
  auto keptTransforms = KeptTransforms(kept);
  // A copy: deactivating changes nothing in the list, but a component's
  // OnDisable may.
  auto children = root.Children();
  for (const auto& child : children) {
    if (!engine::IsAlive(child)) continue;
    bool wasActive = child->ActiveSelf();
    activeStates_[child] = wasActive;
    // A child that was already inactive stays so even when it is kept.
    child->SetActive(wasActive && keptTransforms.contains(&child->transform()));
  }
}

void HiddenDisplayMode::Restore(engine::Transform*) {
  for (const auto& [object, active] : activeStates_) {
    if (engine::IsAlive(object)) object->SetActive(active);
  }
  activeStates_.clear();
}

}  // namespace velmora
