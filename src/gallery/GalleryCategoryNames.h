#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace velmora {

// The display names of the gallery's category keys (ignoring case): the
// all-categories key first, then the six content categories.
class GalleryCategoryNames {
 public:
  static constexpr std::string_view kAllCategories = "all";

  struct Row {
    std::string_view key;
    std::string_view textKey;
    std::string_view fallback;
  };
  static constexpr std::array<Row, 7> kRows = {{
      {kAllCategories, "gallery.category.all", "All"},
      {"skeleton", "gallery.category.skeleton", "Skeleton"},
      {"muscles", "gallery.category.muscles", "Muscles"},
      {"vessels", "gallery.category.vessels", "Vessels"},
      {"nerves", "gallery.category.nerves", "Nerves"},
      {"organs", "gallery.category.organs", "Organs"},
      {"skin", "gallery.category.skin", "Skin"},
  }};

  static std::optional<Row> Find(std::string_view key);
};

}  // namespace velmora
