/*
 * Checks the structure search on small hand-made indexes, without a loaded scene. A query is
 * matched against the Russian or the English index, the hits are cut to a limit, those without a
 * configured group are dropped, and the rest become rows with a key, a marked label and a group
 * title. The last test takes such a row key and turns it into the arguments for the loading
 * screen, so the key's form, group and structure joined by a bar, ties the two halves together.
 */
#include <gtest/gtest.h>

#include "main_viewer/StructureSearch.h"
#include "ui/ShellTestSupport.h"

namespace velmora::testing {
namespace {

class StructureSearchTest : public ::testing::Test {
 protected:
  static SearchConfig Config(std::vector<SearchConfigEntry> entries) {
    SearchConfig config;
    config.Entries = std::move(entries);
    return config;
  }
  StructureSearch Make(std::optional<SearchConfig> config, std::vector<SearchIndexEntry> russian,
                       std::vector<SearchIndexEntry> english) {
    // The search reads its texts through the fixture's localization object, so a test can change
    // language or texts even after the search is made.
    return StructureSearch(ViewerTexts(localization_), std::move(config), std::move(russian), std::move(english));
  }
  std::shared_ptr<FakeLocalization> localization_ = std::make_shared<FakeLocalization>();
};

TEST_F(StructureSearchTest, TheFirstThirtyHitsAreTakenBeforeUngroupedOnesAreDropped) {
  std::vector<SearchIndexEntry> english;
  std::vector<std::string> grouped;
  for (int i = 0; i < 40; ++i) {
    english.push_back({"Nerve " + std::to_string(i), "N" + std::to_string(i), "nerve"});
    // Every second nerve gets a group: 20 of the 40, with N0 first and N38 last.
    if (i % 2 == 0) grouped.push_back("N" + std::to_string(i));
  }
  english.insert(english.begin() + 3, {"Femur", "Femur.lt", "bone"});
  auto search = Make(Config({{"nerveroot_system", grouped}}), {}, english);

  auto rows = search.Search("nerve");
  // 30 hits (Nerve 0..29), of which the even ones have a group.
  ASSERT_EQ(rows.size(), 15u);
  EXPECT_EQ(rows.front().Key, "nerveroot_system|N0");
  EXPECT_EQ(rows.back().Key, "nerveroot_system|N28") << "the 31st hit is never looked at";
  EXPECT_EQ(rows.front().Label, "<b>Nerve</b> 0");
  EXPECT_EQ(rows.front().GroupTitle, "Structures");
  EXPECT_TRUE(search.Search("").empty());
  EXPECT_TRUE(Make(std::nullopt, {}, english).Search("nerve").empty()) << "no configuration, no group";
}

TEST_F(StructureSearchTest, TheScriptChoosesTheIndexAndRowsShowTheUsersNames) {
  auto config = Config({{"bone_system", std::vector<std::string>{"Femur.lt", "Femur.rt", "Tibia.LT"}}});
  std::vector<SearchIndexEntry> russian = {{"Бедренная кость", "Femur.lt", "bone"}, {"Бедренная кость", "Femur.rt", "bone"}};
  std::vector<SearchIndexEntry> english = {{"Femur", "Femur.lt", "bone"}, {"Tibia", "Tibia.LT", "bone"}};
  localization_->code = "ru";
  // Femur.lt alone gets a translated name. Femur.rt and Tibia.LT have none and fall back to the
  // index name plus the side in brackets.
  localization_->texts["ru"]["Femur.lt"] = "Бедренная кость (слева)";
  auto search = Make(config, russian, english);

  auto latin = search.Search("FEM");
  ASSERT_EQ(latin.size(), 1u) << "Latin letters search the English index even in Russian";
  // Nothing is marked here, because the typed letters do not occur in the Russian name that is
  // shown.
  EXPECT_EQ(latin[0].Label, "Бедренная кость (слева)") << "the structure's Russian name, not the English index's";
  EXPECT_EQ(search.Search("tibia")[0].Label, "<b>Tibia</b> (слева)")
      << "an unknown structure: its index name and its side (the ending matches ignoring case)";

  auto cyrillic = search.Search("бедр");
  ASSERT_EQ(cyrillic.size(), 2u);
  EXPECT_EQ(cyrillic[0].Label, "<b>Бедр</b>енная кость (слева)");
  EXPECT_EQ(cyrillic[1].Label, "<b>Бедр</b>енная кость (справа)");
  EXPECT_EQ(cyrillic[1].Key, "bone_system|Femur.rt");

  // The title is looked up at each search, so a text added now appears without making a new
  // search.
  localization_->texts["ru"]["viewer.search.group"] = "Структуры";
  EXPECT_EQ(search.Search("бедр")[0].GroupTitle, "Структуры");
}

// ё and е are one letter to the search, whichever of query and name writes
// which; the row marks the name's own letters.
TEST_F(StructureSearchTest, RussianQueriesFindNamesWritingYoOrYe) {
  auto config = Config({{"organ_system", std::vector<std::string>{"Lung.lt", "Liver"}}});
  std::vector<SearchIndexEntry> russian = {{"Лёгкое", "Lung.lt", "organ"}, {"Печень", "Liver", "organ"}};
  localization_->code = "ru";
  localization_->texts["ru"]["Lung.lt"] = "Лёгкое (слева)";
  localization_->texts["ru"]["Liver"] = "Печень";
  auto search = Make(config, russian, {});
  // One query writes е and the other a capital ё; both must find the name with ё, and the label
  // keeps the name's own spelling and capital.
  for (std::string_view query : {"лег", "ЛЁГ"}) {
    auto rows = search.Search(query);
    ASSERT_EQ(rows.size(), 1u) << query;
    EXPECT_EQ(rows[0].Key, "organ_system|Lung.lt");
    EXPECT_EQ(rows[0].Label, "<b>Лёг</b>кое (слева)") << query;
  }
  // The reverse case: the query has ё where the name has е.
  auto liver = search.Search("печё");
  ASSERT_EQ(liver.size(), 1u);
  EXPECT_EQ(liver[0].Label, "<b>Пече</b>нь");
}

TEST_F(StructureSearchTest, AStructureOfTwoGroupsBelongsToTheSmallerOneAndQueriesAreLiteral) {
  auto config = Config({{"big_system", std::vector<std::string>{"a.b", "x", "y"}},
                        {"small_system", std::vector<std::string>{"a.b", "x"}},
                        {"tied_system", std::vector<std::string>{"a.b", "z"}}});
  // The structure a.b is in groups of three, two and two items. Of the two smallest, the one
  // listed first wins, so the key starts with small_system. Read as a pattern, the full stop in
  // the query would also fit the x of the second name.
  auto search = Make(config, {}, {{"Arm (a.b)", "a.b", "bone"}, {"Arm (axb)", "x", "bone"}});
  auto rows = search.Search("(a.");
  ASSERT_EQ(rows.size(), 1u) << "a full stop and a bracket match themselves only";
  EXPECT_EQ(rows[0].Key, "small_system|a.b") << "fewest items, the earlier group on a tie";
  EXPECT_EQ(rows[0].Label, "Arm <b>(a.</b>b)");
}

TEST_F(StructureSearchTest, ARowKeyOpensItsContentThroughTheLoadingScreen) {
  // The third part of the key is ignored for a system: the group name becomes the content, and the
  // structure is not passed on.
  auto selection = StructureSearch::LoadingArgumentsFor("bone_system|Femur.lt|extra");
  ASSERT_TRUE(selection.has_value());
  ASSERT_EQ(selection->Size(), 7u);
  EXPECT_EQ(selection->GetOr<std::string>(0, ""), "bone_system");
  EXPECT_FALSE(selection->Has(1)) << "a content selection opens without a payload";
  const bool flags[] = {true, true, false, false, true};
  // The flags follow the content and the empty payload, so flag 0 sits at argument 2 and flag 4 at
  // argument 6.
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(selection->Get<bool>(i + 2), flags[i]) << i;

  // Body parts get the prefix part_ where it is missing, and partskeleton gains the underscore. A
  // name that already has the prefix, in whatever letter case, stays as written.
  const std::pair<const char*, const char*> parts[] = {
      {"skeleton|Femur", "part_skeleton"}, {"partskeleton|Femur", "part_skeleton"},
      {"PART_skeleton|Femur", "PART_skeleton"}, {"Part_x|Femur", "Part_x"}};
  for (auto [key, content] : parts) {
    auto args = StructureSearch::LoadingArgumentsFor(key);
    ASSERT_TRUE(args.has_value()) << key;
    // Unlike a system, a part passes the structure's name along as its payload and carries no
    // flags.
    ASSERT_EQ(args->Size(), 2u);
    EXPECT_EQ(args->GetOr<std::string>(0, ""), content) << key;
    EXPECT_EQ(args->GetOr<std::string>(1, ""), "Femur");
  }
  EXPECT_FALSE(StructureSearch::LoadingArgumentsFor("").has_value());
  // Without a bar there is no structure to open, so the result is empty, as it is for an empty
  // key.
  EXPECT_FALSE(StructureSearch::LoadingArgumentsFor("bone_system").has_value());
}

}  // namespace
}  // namespace velmora::testing
