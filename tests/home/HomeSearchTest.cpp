#include <gtest/gtest.h>

#include "home/HomeSearch.h"
#include "settings_tools/search/SearchRules.h"
#include "ui/ShellTestSupport.h"

namespace velmora {
namespace {

std::string Mark(std::string_view text) {
  return std::string(search_rules::kSharedHighlightOpen) + std::string(text) +
         std::string(search_rules::kSharedHighlightClose);
}

// Three groups: "Femur.lt" is listed by a large and a small group, "Tibia"
// by two groups of equal size; the indexes name the keys in both languages.
HomeSearch MakeSearch(int extraNames = 0) {
  SearchConfig config;
  config.Entries = std::vector<SearchConfigEntry>{
      {"bone_system", std::vector<std::string>{"Femur.lt", "Tibia", "Skull", "Rib"}},
      {"part_leg", std::vector<std::string>{"Femur.lt", "Tibia"}},
      {"part_knee", std::vector<std::string>{"tibia", "Patella"}},
  };
  std::vector<SearchIndexEntry> russian = {{"Бедренная кость", "Femur.lt", "bone"},
                                           {"Большеберцовая кость", "Tibia", "bone"},
                                           {"Бедро без группы", "Nowhere", "bone"}};
  std::vector<SearchIndexEntry> english = {{"Thigh bone", "Femur.lt", "bone"}, {"Shin bone", "Tibia", "bone"}};
  for (int i = 0; i < extraNames; ++i) {
    english.push_back({"Bone " + std::to_string(i), "Skull", "bone"});
  }
  return HomeSearch(HomeTexts(nullptr), std::move(config), std::move(russian), std::move(english));
}

TEST(HomeSearchTest, ConfigurationNamesListOnceUnderTheSmallestGroup) {
  auto search = MakeSearch();
  auto values = [&](std::string_view query) {
    std::vector<std::string> found;
    for (const auto& row : search.Search(query)) found.push_back(row.Value);
    return found;
  };
  // Tibia moves from the system to the smaller leg group, and so after Rib;
  // the knee group is as small as the leg group, so the first one keeps it.
  EXPECT_EQ(values("i"), (std::vector<std::string>{"bone_system|Rib", "part_leg|Tibia"}));
  EXPECT_EQ(values("U"), (std::vector<std::string>{"bone_system|Skull", "part_leg|Femur.lt"}));
  EXPECT_EQ(search.Search("i")[1].Display, "T" + Mark("i") + "b" + Mark("i") + "a");
}

TEST(HomeSearchTest, CyrillicQueriesSearchOnlyTheRussianIndexWithOwnersAndSides) {
  auto search = MakeSearch();
  // "бедр" matches two Russian names; the one whose key no group lists is left out.
  auto rows = search.Search("бедр");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Value, "part_leg|Femur.lt");
  EXPECT_EQ(rows[0].Display, Mark("Бедр") + "енная кость (left)") << "no localization: the built-in English side";
  EXPECT_EQ(rows[0].GroupTitle, HomeSearch::kGroupTitleFallback);
  // An English query without configuration names falls back to the English index.
  rows = search.Search("shin");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Value, "part_leg|Tibia");
  EXPECT_TRUE(search.Search("zzz").empty());
}

TEST(HomeSearchTest, EachStepListsAtMost150Candidates) {
  auto search = MakeSearch(400);
  EXPECT_EQ(search.Search("bone").size(), HomeSearch::kMaxCandidates);
}

TEST(HomeSearchTest, ChosenValuesOpenSelectionsOrPartsAndNeedTwoParts) {
  auto system = HomeSearch::OpenArgumentsFor("bone_system|Skull");
  ASSERT_TRUE(system);
  EXPECT_EQ(system->Size(), 7u);
  EXPECT_FALSE(system->Has(1)) << "a content selection opens without a payload";
  const bool flags[] = {true, true, false, false, true};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(system->Get<bool>(i + 2), flags[i]) << i;
  auto part = HomeSearch::OpenArgumentsFor("leg|Femur.lt|extra");
  ASSERT_TRUE(part);
  EXPECT_EQ(part->Get<std::string>(0), search_rules::NormalizePartKey("leg"));
  EXPECT_EQ(part->Get<std::string>(1), "Femur.lt");
  EXPECT_FALSE(HomeSearch::OpenArgumentsFor("no separator"));
  EXPECT_FALSE(HomeSearch::OpenArgumentsFor(""));
}

// A keystroke writes over the rows of the one before: longer, shorter and
// empty lists after each other give what a search into fresh rows gives.
TEST(HomeSearchTest, SearchingIntoTheLastRowsGivesTheFreshRows) {
  auto search = MakeSearch(400);
  std::vector<HomeSearchRow> rows;
  for (std::string_view query : {"b", "bone 1", "bone 12", "бедр", "zzz", "bone", "i", "shin"}) {
    search.Search(query, rows);
    EXPECT_EQ(rows, MakeSearch(400).Search(query)) << query;
  }
}

// Display names are worked out once and kept per language: a change of
// language shows the names (and sides) of the new one, and going back shows
// the first ones again.
TEST(HomeSearchTest, ShownNamesFollowTheLanguage) {
  auto localization = std::make_shared<testing::FakeLocalization>();
  localization->texts["en"] = {{"Femur.lt", "Femur (left)"}, {"Tibia", "Shin"}};
  localization->texts["ru"] = {{"Femur.lt", "Бедро (слева)"}, {"Tibia", "Голень"}};
  SearchConfig config;
  config.Entries = std::vector<SearchConfigEntry>{{"part_leg", std::vector<std::string>{"Femur.lt", "Tibia"}}};
  HomeSearch search(HomeTexts(localization), std::move(config), {{"Бедренная кость", "Femur.lt", "bone"}},
                    {{"Thigh bone", "Femur.lt", "bone"}, {"Shin bone", "Tibia", "bone"}});
  auto displays = [&](std::string_view query) {
    std::vector<std::string> shown;
    for (const auto& row : search.Search(query)) shown.push_back(row.Display);
    return shown;
  };
  using Shown = std::vector<std::string>;
  // The index names match; the display names are shown, highlighted where they hold the query.
  EXPECT_EQ(displays("bone"), (Shown{"Femur (left)", "Shin"}));
  EXPECT_EQ(displays("fem"), (Shown{Mark("Fem") + "ur (left)"}));
  EXPECT_EQ(displays("ti"), (Shown{"Shin"}));
  EXPECT_EQ(displays("бедр"), (Shown{"Femur (left)"}));
  localization->SetLanguage("ru");
  EXPECT_EQ(displays("bone"), (Shown{"Бедро (слева)", "Голень"}));
  EXPECT_EQ(displays("fem"), (Shown{"Бедро (слева)"}));
  EXPECT_EQ(displays("бедр"), (Shown{Mark("Бедр") + "о (слева)"}));
  localization->SetLanguage("en");
  EXPECT_EQ(displays("bone"), (Shown{"Femur (left)", "Shin"}));
  EXPECT_EQ(displays("бедр"), (Shown{"Femur (left)"}));
}

// A Russian query finds a name whether either of them writes ё or е, and the
// row marks the name's own letters.
TEST(HomeSearchTest, RussianQueriesFindNamesWritingYoOrYe) {
  auto localization = std::make_shared<testing::FakeLocalization>();
  localization->texts["ru"] = {{"Lung.lt", "Лёгкое (слева)"}, {"Liver", "Печень"}};
  localization->SetLanguage("ru");
  SearchConfig config;
  config.Entries = std::vector<SearchConfigEntry>{{"organ_system", std::vector<std::string>{"Lung.lt", "Liver"}}};
  HomeSearch search(HomeTexts(localization), std::move(config), {{"Лёгкое", "Lung.lt", "organ"}, {"Печень", "Liver", "organ"}},
                    {{"Lung", "Lung.lt", "organ"}});
  const std::pair<std::string_view, std::string> cases[] = {
      {"лег", Mark("Лёг") + "кое (слева)"},
      {"лёг", Mark("Лёг") + "кое (слева)"},
      {"ЛЕГКОЕ", Mark("Лёгкое") + " (слева)"},
  };
  for (const auto& [query, shown] : cases) {
    const auto rows = search.Search(query);
    ASSERT_EQ(rows.size(), 1u) << query;
    EXPECT_EQ(rows[0].Value, "organ_system|Lung.lt") << query;
    EXPECT_EQ(rows[0].Display, shown) << query;
  }
  EXPECT_EQ(search.Search("печёнь").size(), 1u) << "an ё of the query finds an е of the name";
}

TEST(HomeSearchTest, WithoutAConfigurationNothingIsFound) {
  HomeSearch search(HomeTexts(nullptr), std::nullopt, {{"Бедро", "Femur.lt", "bone"}}, {{"Femur", "Femur.lt", "bone"}});
  EXPECT_TRUE(search.Search("fem").empty());
  EXPECT_TRUE(search.Search("бед").empty());
}

}  // namespace
}  // namespace velmora
