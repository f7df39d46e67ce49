#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings_tools/search/SearchDataFiles.h"
#include "settings_tools/search/SearchRules.h"
#include "settings_tools/search/SearchScreenQuery.h"
#include "support/EngineTest.h"
#include "ui/ShellTestSupport.h"

namespace velmora::testing {
namespace {

constexpr std::string_view kOpen = search_rules::kSharedHighlightOpen;
constexpr std::string_view kClose = search_rules::kSharedHighlightClose;

std::string Marked(std::string_view text) { return std::string(kOpen) + std::string(text) + std::string(kClose); }

SearchConfigEntry Group(std::string key, std::vector<std::string> items) { return {std::move(key), std::move(items)}; }

std::vector<std::string> Describe(const std::vector<search_rules::ConfigTerm>& terms) {
  std::vector<std::string> out;
  for (const auto& t : terms) out.push_back(t.Term + "@" + t.GroupKey);
  return out;
}

TEST(SearchConfigScanTest, EachTermOnceWithItsSmallestGroupTiesToTheEarlierAReplacedTermLast) {
  SearchConfig config;
  config.Entries = std::vector<SearchConfigEntry>{
      Group("big_system", {"Femur.lt", "Tibia.lt", "Fibula", "Other"}),
      Group("no_items", {}),
      Group("pair_a", {"Tibia.lt", "Patella"}),
      Group("pair_b", {"TIBIA.LT", "Patella"}),
      Group("single", {"femur.LT"}),
  };
  config.Entries->at(1).Items.reset();  // a group without an item list

  // "ib": Tibia.lt (big 4, replaced by pair_a 2: moves last; pair_b ties and
  // stays out), Fibula (big only).
  EXPECT_EQ(Describe(search_rules::ScanConfig(&config, "ib")),
            (std::vector<std::string>{"Fibula@big_system", "Tibia.lt@pair_a"}));
  // "femur" in another case: the one-item group replaces the four-item one,
  // keeping the later group's own spelling.
  EXPECT_EQ(Describe(search_rules::ScanConfig(&config, "FEMUR")), (std::vector<std::string>{"femur.LT@single"}));
  // Equal counts: the earlier group keeps the term.
  EXPECT_EQ(Describe(search_rules::ScanConfig(&config, "patella")), (std::vector<std::string>{"Patella@pair_a"}));
  EXPECT_TRUE(search_rules::ScanConfig(&config, "zzz").empty());
  EXPECT_TRUE(search_rules::ScanConfig(nullptr, "ib").empty());
}

// The screen matches folded names against the folded query; that must agree
// with the shared ignore-case match for every kind of letter.
TEST(SearchFoldedMatchTest, AgreesWithTheIgnoreCaseMatch) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Greater Pectoral", "PECTOR"},   {"Greater Pectoral", "pectorx"},
      {"Ёж и ЁЛКА", "ёлк"},             {"Большая мышца", "МЫШ"},
      {"Большая мышца", "мышь"},        {"\u212A-unit", "k-u"},  // Kelvin sign folds to k
      {"kelvin", "\u212A"},            {"ΣΊΣΥΦΟΣ", "σίσυφος"},
      {"Straße", "STRASSE"},            {"Straße", "strAßE"},
      {"\xC3(bad)", "\xC3("},         {"a\xFF" "b", "\xFE" "b"},
      {"", "x"},                        {"abc", "abcd"},
  };
  for (const auto& [name, query] : cases) {
    const bool folded = search_rules::FoldedText(name).find(search_rules::FoldedText(query)) != std::string::npos;
    EXPECT_EQ(folded, search_rules::NameMatches(name, query)) << name << " / " << query;
  }
}

// A keystroke filters the configuration's terms worked out once; the rows
// must be what a scan for that query lists, in its order.
TEST(SearchConfigScanTest, TheScreenListsWhatTheScanForTheQueryLists) {
  SearchConfig config;
  config.Entries = std::vector<SearchConfigEntry>{
      Group("big_system", {"Femur.lt", "Tibia.lt", "Fibula", "Other", "Patella"}),
      Group("pair_a", {"Tibia.lt", "Patella"}),
      Group("pair_b", {"TIBIA.LT", "Patella"}),
      Group("single", {"femur.LT"}),
  };
  SearchScreenQuery query(config, nullptr);
  for (const char* text : {"ib", "FEMUR", "patella", "a", ".LT", "zzz"}) {
    std::vector<std::string> listed;
    for (const auto& row : query.Run(text, nullptr)) {
      listed.push_back(row.ItemKey + "@" + row.GroupKey);
    }
    EXPECT_EQ(listed, Describe(search_rules::ScanConfig(&config, text))) << text;
  }
}

// A configuration and two small indexes given in code.
class SearchScreenQueryTest : public EngineTest {
 protected:
  SearchScreenQuery Make(std::vector<SearchIndexEntry> english, std::vector<SearchIndexEntry> russian = {}) {
    SearchConfig config;
    config.Entries = std::vector<SearchConfigEntry>{
        Group("part_arm", {"Humerus.lt", "Humerus.rt", "Radius(x)"}),
        Group("bone_system", {"Humerus.lt", "Humerus.rt", "Radius(x)", "Ulna", "Кость"}),
    };
    return SearchScreenQuery(std::move(config), [this, english, russian](std::string_view language) {
      loads.emplace_back(language);
      return language == "ru" ? russian : english;
    });
  }
  std::vector<std::string> loads;
};

TEST_F(SearchScreenQueryTest, AConfigurationTermAnswersAloneUnderItsDisplayName) {
  auto query = Make({{"Upper arm bone", "Humerus.lt", ""}});
  auto rows = query.Run("hum", nullptr);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Text, Marked("Hum") + "erus (left)") << "the matched letters keep their case; never the key";
  EXPECT_EQ(rows[0].GroupKey, "part_arm") << "the smaller group";
  EXPECT_EQ(rows[0].ItemKey, "Humerus.lt") << "the item key is the term";
  EXPECT_TRUE(loads.empty()) << "the index is not read when the configuration answers";
}

TEST_F(SearchScreenQueryTest, IndexHitsKeepOrderDropUngroupedKeysAndGetTheirSideLabel) {
  auto query = Make({{"Ulna bone", "ulna", ""},        // listed as "Ulna": another case is no group
                     {"Ulna (inner)", "Ulna", ""},
                     {"Long ulnar arm", "Humerus.LT", ""},  // not listed either: the key is matched exactly
                     {"Arm ulnar", "Humerus.rt", ""}});
  // "uln" matches no configuration term except "Ulna", so use a query that
  // only the index names hold.
  auto rows = query.Run("Ulna (", nullptr);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Text, Marked("Ulna (") + "inner)") << "a bracket is matched as itself";

  rows = query.Run("ulnar", nullptr);
  ASSERT_EQ(rows.size(), 1u) << "Humerus.LT belongs to no group";
  EXPECT_EQ(rows[0].Text, "Arm " + Marked("ulnar") + " (right)");
  EXPECT_EQ(rows[0].GroupKey, "part_arm");
  EXPECT_EQ(loads, (std::vector<std::string>{"en"})) << "each language's index is read once";
}

TEST_F(SearchScreenQueryTest, ACyrillicQuerySearchesOnlyTheRussianIndex) {
  FakeLocalization russian;
  russian.code = "ru";
  auto query = Make({{"Кость", "Ulna", ""}}, {{"Плечевая кость", "Humerus.lt", ""}, {"Кость", "Radius(x)", ""}});
  auto rows = query.Run("кость", &russian);
  ASSERT_EQ(rows.size(), 2u) << "the configuration term \"Кость\" is not scanned for a Cyrillic query";
  EXPECT_EQ(rows[0].Text, "Плечевая " + Marked("кость") + " (слева)") << "the side in the user's language";
  EXPECT_EQ(rows[1].Text, Marked("Кость"));
  EXPECT_EQ(loads, (std::vector<std::string>{"ru"}));
}

TEST_F(SearchScreenQueryTest, AtMost150RowsAndUngroupedHitsDoNotCount) {
  std::vector<SearchIndexEntry> english;
  for (int i = 0; i < 40; ++i) english.push_back({"Zone " + std::to_string(i), "nowhere", ""});
  for (int i = 0; i < 200; ++i) english.push_back({"Zone arm " + std::to_string(i), "Ulna", ""});
  auto query = Make(english);
  auto rows = query.Run("zone", nullptr);
  ASSERT_EQ(rows.size(), SearchScreenQuery::kMaxRows);
  EXPECT_EQ(rows.front().Text, Marked("Zone") + " arm 0");
  EXPECT_EQ(rows.back().Text, Marked("Zone") + " arm 149");
}

// A row shows the structure's localized name, whichever index the query's
// script chose: a Latin query in the Russian interface lists Russian names.
TEST_F(SearchScreenQueryTest, RowsShowTheDisplayNameOfTheUsersLanguage) {
  FakeLocalization localization;
  localization.texts["en"]["Humerus.lt"] = "Humerus (left)";
  localization.texts["ru"]["Humerus.lt"] = "Плечевая кость (слева)";
  auto query = Make({{"Arm ulnar", "Humerus.lt", ""}});
  EXPECT_EQ(query.Run("hum", &localization)[0].Text, Marked("Hum") + "erus (left)") << "a configuration hit";
  EXPECT_EQ(query.Run("ulnar", &localization)[0].Text, "Humerus (left)") << "an index hit: no name to highlight";
  localization.code = "ru";
  EXPECT_EQ(query.Run("hum", &localization)[0].Text, "Плечевая кость (слева)");
}

// The shipped data: a Russian query over the sample names.
TEST_F(SearchScreenQueryTest, TheSampleNamesAreFoundInRussianWithHighlightAndSide) {
  RecordingLog log;
  SearchScreenQuery query(SearchDataFiles::LoadConfig(&log, true), [&log](std::string_view language) {
    return SearchDataFiles::LoadIndex(language, &log, SearchDataFiles::PathCase::LowerAfterPrefix);
  });
  FakeLocalization russian;
  russian.code = "ru";
  auto rows = query.Run("КОСТЬ", &russian);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0].Text, "Лобная " + Marked("кость")) << "case-insensitive Cyrillic, letters keep their case";
  EXPECT_EQ(rows[0].GroupKey, "bone_system");
  EXPECT_EQ(rows[0].ItemKey, "Frontal bone");
  bool sided = false;
  for (const auto& row : rows) sided = sided || row.Text.ends_with(" (слева)");
  EXPECT_TRUE(sided) << "a left-side bone carries the Russian side label";
  // ё and е are one letter: "лег" finds the lungs, marked as their name writes it.
  rows = query.Run("лег", &russian);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0].Text, Marked("Лёг") + "кое (слева)");
  EXPECT_EQ(rows[0].ItemKey, "Lung.lt");
  EXPECT_EQ(query.Run("лёг", &russian).size(), rows.size());
  // A Latin query is answered from the configuration's item keys.
  rows = query.Run("zygomatic", nullptr);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Text, Marked("Zygomatic") + " bone (left)");
  EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace velmora::testing
