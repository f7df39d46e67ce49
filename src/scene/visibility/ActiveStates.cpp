/*
 * Snapshots each live object's own active flag and later writes back those that differ; the weak
 * pointers let a captured object be destroyed in between.
 */
#include "scene/visibility/ActiveStates.h"

namespace velmora {

ActiveStates ActiveStates::Capture(const std::vector<std::shared_ptr<engine::GameObject>>& objects) {
  ActiveStates states;
  for (const auto& object : objects) {
    if (engine::IsAlive(object)) states.states_.emplace_back(object, object->ActiveSelf());
  }
  return states;
}

void ActiveStates::Restore() const {
  for (const auto& [weak, active] : states_) {
    auto object = weak.lock();
    if (engine::IsAlive(object) && object->ActiveSelf() != active) object->SetActive(active);
  }
}

}  // namespace velmora
