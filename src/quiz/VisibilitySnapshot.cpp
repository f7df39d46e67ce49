/*
 * Stores the names of the structures that are switched on and later sets every living structure in
 * the registry to match that list.
 */
#include "quiz/VisibilitySnapshot.h"

#include <unordered_set>

#include "engine/core/GameObject.h"

namespace velmora {

VisibilitySnapshot VisibilitySnapshot::Capture(ISceneObjectRegistry& registry, std::string name) {
  VisibilitySnapshot snapshot{std::move(name), {}};
  for (const auto& object : registry.AllStructures()) {
    // The object's own flag is read, not its state in the hierarchy, so a structure under an
    // inactive parent still counts as visible.
    if (engine::IsAlive(object) && object->ActiveSelf()) snapshot.VisibleKeys.push_back(object->GetName());
  }
  return snapshot;
}

void VisibilitySnapshot::Restore(ISceneObjectRegistry& registry, const VisibilitySnapshot& snapshot) {
  std::unordered_set<std::string> visible(snapshot.VisibleKeys.begin(), snapshot.VisibleKeys.end());
  for (const auto& object : registry.AllStructures()) {
    if (!engine::IsAlive(object)) continue;
    bool shown = visible.contains(object->GetName());
    if (object->ActiveSelf() != shown) object->SetActive(shown);
  }
}

}  // namespace velmora
