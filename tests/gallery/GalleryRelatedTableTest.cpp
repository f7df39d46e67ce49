/*
 * Checks how related items are looked up by category and by id, and which item answers when
 * nothing matches.
 */
#include <gtest/gtest.h>

#include "gallery/GalleryCategoryNames.h"
#include "gallery/GalleryRelatedTable.h"

namespace velmora {
namespace {

TEST(GalleryRelatedTableTest, CategoriesMatchIgnoringCaseAndOthersGetTheDefaultItem) {
  const auto& muscles = GalleryRelatedTable::ItemsFor("muscles");
  ASSERT_EQ(muscles.size(), 3u);
  // Comparing addresses shows that both spellings reach the same stored list, not an equal copy.
  EXPECT_EQ(&GalleryRelatedTable::ItemsFor("MUSCLES"), &muscles);
  for (std::string_view key : {std::string_view(""), std::string_view("  "), std::string_view("unknown"), GalleryCategoryNames::kAllCategories}) {
    const auto& items = GalleryRelatedTable::ItemsFor(key);
    ASSERT_EQ(items.size(), 1u) << key;
    EXPECT_EQ(items[0].Id, GalleryRelatedTable::DefaultItem().Id);
  }
  for (auto category : GalleryRelatedTable::kCategories) {
    EXPECT_EQ(GalleryRelatedTable::ItemsFor(category).size(), 3u) << category;
    // A category with related items must also be one the gallery has a name for.
    EXPECT_TRUE(GalleryCategoryNames::Find(category)) << category;
  }
}

TEST(GalleryRelatedTableTest, FindMatchesIdsExactlyElseTheFirstItem) {
  const auto& items = GalleryRelatedTable::ItemsFor("nerves");
  EXPECT_EQ(GalleryRelatedTable::Find("nerves", items[2].Id).Id, items[2].Id);
  // An id that exists, but under skin, does not count when looking among the nerves.
  const auto& other = GalleryRelatedTable::ItemsFor("skin")[1].Id;
  std::string upper = items[1].Id;
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const std::string& id : {other, upper, std::string(""), std::string(" ")}) {
    EXPECT_EQ(GalleryRelatedTable::Find("nerves", id).Id, items[0].Id) << id;
  }
  EXPECT_EQ(GalleryRelatedTable::FirstFor("Nerves").Id, items[0].Id);
}

}  // namespace
}  // namespace velmora
