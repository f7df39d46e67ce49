#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The 3D viewer's content selection (a key-set text such as
// "bone_ligament_full") kept in the preferences.
class ContentSelectionPrefs {
 public:
  static constexpr std::string_view kSelectionKey = "viewer.contentSelection";
  static constexpr std::string_view kDefaultRegionKey = "full";
  static constexpr std::string_view kDefaultContentId = "bone_full";

  // The stored selection when it is not blank, else the built default
  // selection, else the default content id. Never blank.
  static std::string GetContentSelection();
  // Stores the selection and saves the preferences.
  static void SaveContentSelection(std::string_view selection);
  // The base modules (the first two of the module order) in the default region.
  static std::string BuildDefaultContentSelection();
};

}  // namespace velmora
