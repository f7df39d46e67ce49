/*
 * Reads the selected set defensively, since it can still hold objects that are null or already
 * destroyed.
 */
#include "main_viewer/SelectionNames.h"

#include <algorithm>

namespace velmora {

std::string SelectionNames::DisplayName(const ISelectedSet& set) {
  std::shared_ptr<engine::GameObject> shown = set.Marker();
  if (!engine::IsAlive(shown)) {
    auto items = set.Items();
    // Only the last item is tried: if it is destroyed, the answer is kNoSelection even when
    // earlier items are alive.
    if (!items.empty()) shown = items.back();
  }
  if (!engine::IsAlive(shown) || shown->GetName().empty()) return std::string(kNoSelection);
  return shown->GetName();
}

std::vector<std::shared_ptr<engine::GameObject>> SelectionNames::PresentItems(const ISelectedSet& set) {
  auto items = set.Items();
  std::erase_if(items, [](const std::shared_ptr<engine::GameObject>& item) { return !engine::IsAlive(item); });
  return items;
}

bool SelectionNames::HasSelection(const ISelectedSet& set) {
  // A marker alone is enough here, whereas PresentItems leaves the marker out.
  if (engine::IsAlive(set.Marker())) return true;
  auto items = set.Items();
  return std::any_of(items.begin(), items.end(),
                     [](const std::shared_ptr<engine::GameObject>& item) { return engine::IsAlive(item); });
}

}  // namespace velmora
