#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "gallery/GalleryRelatedItem.h"

namespace velmora {

// The fixed related items of the gallery's six categories, three each, and a
// default item for any other category. Category keys compare ignoring case,
// item ids exactly. No lookup fails.
class GalleryRelatedTable {
 public:
  // The six content categories, in the screen's order; the second is where
  // the screen starts.
  static constexpr std::array<std::string_view, 6> kCategories = {"skeleton", "muscles", "vessels",
                                                                   "nerves",   "organs",  "skin"};
  static constexpr std::string_view kStartCategory = kCategories[1];

  // The category's three items, or the default item alone.
  static const std::vector<GalleryRelatedItem>& ItemsFor(std::string_view category);
  static const GalleryRelatedItem& FirstFor(std::string_view category);
  // The item with the id (exact), else the category's first item.
  static const GalleryRelatedItem& Find(std::string_view category, std::string_view id);
  static const GalleryRelatedItem& DefaultItem();
};

}  // namespace velmora
