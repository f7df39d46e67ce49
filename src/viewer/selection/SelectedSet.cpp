/*
 * Keeps the ordered items and the single marker, routing each added object by its tag. Add and
 * Clear raise the change event only if they changed something.
 */
#include "viewer/selection/SelectedSet.h"

#include <algorithm>

#include "viewer/selection/MarkerTag.h"

namespace velmora {

void SelectedSet::Add(const std::shared_ptr<engine::GameObject>& object) {
  if (!engine::IsAlive(object)) return;
  if (MarkerTag::IsMarker(object.get())) {
    if (marker_ == object) return;
    // A new marker replaces the old one, while items accumulate.
    marker_ = object;
  } else {
    // Adding an item again keeps its first place in the order.
    if (std::find(items_.begin(), items_.end(), object) != items_.end()) return;
    items_.push_back(object);
  }
  changed_.Invoke();
}

void SelectedSet::Clear() {
  if (items_.empty() && !marker_) return;
  items_.clear();
  marker_.reset();
  changed_.Invoke();
}

bool SelectedSet::Remove(const std::shared_ptr<engine::GameObject>& object) {
  if (!engine::IsAlive(object) || object == marker_) return true;
  auto found = std::find(items_.begin(), items_.end(), object);
  if (found == items_.end()) return false;
  items_.erase(found);
  return true;
}

}  // namespace velmora
