#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "viewer/selection/ISelectedSet.h"

namespace velmora {

// What the main viewer's tools read of the selected set: the objects still
// present (neither null nor destroyed) and the name reported with an action.
struct SelectionNames {
  // Reported in place of a structure name when nothing (or nothing named) is selected.
  static constexpr std::string_view kNoSelection = "none";

  // The name of the marker object when there is one, else of the last
  // selected object; kNoSelection when that is missing or has no name.
  static std::string DisplayName(const ISelectedSet& set);
  // The selected objects (not the marker) that are still present, in order.
  static std::vector<std::shared_ptr<engine::GameObject>> PresentItems(const ISelectedSet& set);
  // A present marker, or at least one present selected object.
  static bool HasSelection(const ISelectedSet& set);
};

}  // namespace velmora
