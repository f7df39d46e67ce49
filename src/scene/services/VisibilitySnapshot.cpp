/*
 * Records which structures are active as a list of object names and later applies that list to a
 * set of objects. Matching is by exact name, so objects sharing a name share one state: if one of
 * two was active, Restore activates both.
 */
#include "scene/services/VisibilitySnapshot.h"

#include <unordered_set>

namespace velmora {

VisibilitySnapshot VisibilitySnapshot::Capture(const std::vector<std::shared_ptr<engine::GameObject>>& structures,
                                               std::string name) {
  VisibilitySnapshot snapshot{std::move(name), {}};
  for (const auto& object : structures) {
    if (engine::IsAlive(object) && object->ActiveSelf()) snapshot.VisibleKeys.push_back(object->GetName());
  }
  return snapshot;
}

void VisibilitySnapshot::Restore(const std::vector<std::shared_ptr<engine::GameObject>>& structures,
                                 const VisibilitySnapshot& snapshot) {
  std::unordered_set<std::string> visible(snapshot.VisibleKeys.begin(), snapshot.VisibleKeys.end());
  for (const auto& object : structures) {
    // Destroyed entries must be skipped before their name or state is read.
    if (!engine::IsAlive(object)) continue;
    const bool shown = visible.contains(object->GetName());
    if (object->ActiveSelf() != shown) object->SetActive(shown);
  }
}

}  // namespace velmora
