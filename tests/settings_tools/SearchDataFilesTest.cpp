/*
 * Tests the loading of the search configuration and name indexes, and the rules that group,
 * classify and highlight names. One test reads the shipped data and checks that it is complete;
 * the SearchDataFilesTest fixture points the engine at a temporary assets folder, where each test
 * writes the JSON files it needs, good or broken. The remaining tests call path building and
 * search rules directly, without files. Log lines gather over a whole test, so the error counts
 * asserted along the way are running totals.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/core/Text.h"
#include "scene/structures/StructureRelationData.h"
#include "settings_tools/search/SearchDataFiles.h"
#include "settings_tools/search/SearchRules.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"
#include "ui/ShellTestSupport.h"

namespace velmora::testing {
namespace {

// The shipped data: both indexes name every structure of the sample model
// once, in English and Russian, and every index key belongs to a group.
using BuiltInSearchDataTest = EngineTest;

TEST_F(BuiltInSearchDataTest, IndexesCoverTheSampleModelInBothLanguagesAndEveryKeyHasAGroup) {
  RecordingLog log;
  // With true, a missing configuration is logged as well, so the check for an empty log at the end
  // covers that case too.
  auto config = SearchDataFiles::LoadConfig(&log, true);
  ASSERT_TRUE(config.has_value());
  ASSERT_TRUE(config->Entries.has_value());
  auto groups = search_rules::GroupsBySize(&*config);

  auto structures = engine::json::Parse(engine::Resources::LoadText(StructureRelationData::kStructuresPath)->Text());
  std::set<std::string> names;
  // A set, so structures that share a name count once.
  for (const auto& structure : structures["Structures"]) names.insert(structure["Name"].get<std::string>());
  ASSERT_FALSE(names.empty());

  for (auto language : {SearchDataFiles::kEnglish, SearchDataFiles::kRussian}) {
    auto index = SearchDataFiles::LoadIndex(language, &log);
    std::set<std::string> keys;
    for (const auto& entry : index) {
      EXPECT_FALSE(engine::text::IsBlank(entry.Name)) << entry.Key;
      // insert reports false for a key already present, which catches an entry listed twice within
      // one language; the set starts afresh for the next.
      EXPECT_TRUE(keys.insert(entry.Key).second) << "listed twice: " << entry.Key;
      EXPECT_NE(search_rules::FindGroup(groups, entry.Key), nullptr) << entry.Key;
      if (language == SearchDataFiles::kRussian) {
        EXPECT_TRUE(search_rules::IsCyrillicQuery(entry.Name)) << entry.Name;
      } else {
        EXPECT_FALSE(search_rules::IsCyrillicQuery(entry.Name)) << entry.Name;
      }
    }
    // Equality works both ways: it fails for a structure without an index entry and for an entry
    // whose structure does not exist.
    EXPECT_EQ(keys, names) << language;
  }
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front().message;
}

class SearchDataFilesTest : public EngineTest {
 protected:
  // assets_ is already built when this body runs. The engine has to be restarted after the path is
  // set, so that resources are read from the temporary folder.
  SearchDataFilesTest() {
    options_.assetsPath = assets_.Path();
    RestartEngine();
  }
  // Takes the path as the loader does, without an extension, and creates the folders on the way.
  // The stream is a temporary that closes at the end of its statement, so the text is on disk
  // before the next load. Writing a path again replaces the file.
  void Write(const std::string& path, const std::string& text) {
    auto file = assets_.Path() / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  // An index with a single entry. Name and key are pasted in unescaped, so a quote or backslash in
  // them would break the JSON.
  static std::string Index(const std::string& name, const std::string& key) {
    return R"({"entries":[{"name":")" + name + R"(","key":")" + key + R"(","type":"bone"}]})";
  }
  TempDir assets_{"velmora-search-assets"};
  RecordingLog log_;
};

TEST_F(SearchDataFilesTest, AnIndexIsItsModulesInOrderSkippingMissingAndBrokenFiles) {
  // The muscle file is written before the bone file on purpose: Femur must still come first in the
  // result.
  Write(SearchDataFiles::IndexPath("muscle", "en"), Index("Biceps", "Biceps.lt"));
  Write(SearchDataFiles::IndexPath("bone", "en"), Index("Femur", "Femur.lt"));
  Write(SearchDataFiles::IndexPath("organ", "en"), "{ not json");
  // Valid JSON without "entries" adds nothing and counts as no error, while "entries" of the wrong
  // type, as in the fascia file, does.
  Write(SearchDataFiles::IndexPath("artery", "en"), R"({"other": 1})");
  Write(SearchDataFiles::IndexPath("fascia", "en"), R"({"entries": "wrong shape"})");
  Write(SearchDataFiles::IndexPath("skin", "ru"), Index("Кожа", "Skin"));

  auto index = SearchDataFiles::LoadIndex("en", &log_);
  ASSERT_EQ(index.size(), 2u);
  EXPECT_EQ(index[0].Key, "Femur.lt") << "module order, not file order on disk";
  EXPECT_EQ(index[1].Name, "Biceps");
  // The broken organ and fascia files are reported; the missing ones and the
  // one without entries are not.
  ASSERT_EQ(log_.Errors().size(), 2u);
  EXPECT_NE(log_.Errors()[0].message.find("organ"), std::string::npos);
  EXPECT_NE(log_.Errors()[1].message.find("fascia"), std::string::npos);
  // The languages are kept apart: the Russian index holds just the skin entry, none of the English
  // ones.
  EXPECT_EQ(SearchDataFiles::LoadIndex("ru", &log_).size(), 1u);
}

TEST_F(SearchDataFilesTest, TheConfigurationIsNoneWhenMissingOrUnreadable) {
  EXPECT_FALSE(SearchDataFiles::LoadConfig(&log_).has_value());
  EXPECT_TRUE(log_.lines.empty()) << "a missing configuration is silent unless asked";
  EXPECT_FALSE(SearchDataFiles::LoadConfig(&log_, true).has_value());
  EXPECT_EQ(log_.Errors().size(), 1u);

  // One group whose items are an object instead of a list makes the whole configuration
  // unreadable. This is logged without being asked for, unlike a missing file, and brings the
  // total to two.
  Write(std::string(SearchDataFiles::kConfigPath), R"({"entries":[{"key":"bone_system","items":{}}]})");
  EXPECT_FALSE(SearchDataFiles::LoadConfig(&log_).has_value());
  EXPECT_EQ(log_.Errors().size(), 2u);

  Write(std::string(SearchDataFiles::kConfigPath), R"({"entries":[{"key":"a"},{"key":"b","items":["x"]}]})");
  auto config = SearchDataFiles::LoadConfig(&log_);
  ASSERT_TRUE(config.has_value());
  EXPECT_FALSE((*config->Entries)[0].Items.has_value()) << "a missing list stays missing, not empty";
}

TEST(SearchDataPathTest, TheSearchScreenLowerCasesThePathAfterThePrefix) {
  // By default module and language keep the case they are given. This matters where file names are
  // case-sensitive: the two results then name different files.
  EXPECT_EQ(SearchDataFiles::IndexPath("Bone", "EN"), "localization/dictionaries/Bone/EN");
  EXPECT_EQ(SearchDataFiles::IndexPath("Bone", "EN", SearchDataFiles::PathCase::LowerAfterPrefix),
            "localization/dictionaries/bone/en");
}

TEST(SearchRulesTest, GroupsAreFoundFewestItemsFirstWithFileOrderOnTies) {
  // The list sizes are none, 3, 2 and 2, so the order becomes first_small, second_small, big,
  // no_list. Femur stands in three groups and goes to first_small, which ties with second_small
  // but comes earlier.
  SearchConfig config;
  config.Entries = std::vector<SearchConfigEntry>{
      {"no_list", std::nullopt},
      {"big", std::vector<std::string>{"Femur", "Tibia", "Fibula"}},
      {"first_small", std::vector<std::string>{"Tibia", "Femur"}},
      {"second_small", std::vector<std::string>{"Femur", "Patella"}},
  };
  auto groups = search_rules::GroupsBySize(&config);
  ASSERT_EQ(groups.size(), 4u);
  // A group without a list is kept and sorted last, not treated as the smallest.
  EXPECT_EQ(groups.back()->GroupKey, "no_list");
  EXPECT_EQ(search_rules::FindGroup(groups, "Femur")->GroupKey, "first_small");
  EXPECT_EQ(search_rules::FindGroup(groups, "Patella")->GroupKey, "second_small");
  EXPECT_EQ(search_rules::FindGroup(groups, "Fibula")->GroupKey, "big");
  EXPECT_EQ(search_rules::FindGroup(groups, "femur"), nullptr) << "keys match case-sensitively";
  EXPECT_TRUE(search_rules::GroupsBySize(nullptr).empty());
}

TEST(SearchRulesTest, ScriptAndHighlight) {
  EXPECT_TRUE(search_rules::IsCyrillicQuery("бед"));
  // One Cyrillic letter is enough to make a mixed query Cyrillic.
  EXPECT_TRUE(search_rules::IsCyrillicQuery("femur ё"));
  EXPECT_FALSE(search_rules::IsCyrillicQuery("femur 12"));

  EXPECT_EQ(search_rules::Highlight("Femur (left) FEMUR", "femur", "[", "]"), "[Femur] (left) [FEMUR]");
  // The dot is no wildcard, so "axb" stays unmarked, and the unclosed bracket is an ordinary
  // character.
  EXPECT_EQ(search_rules::Highlight("a.b (c) axb", "a.b (", "[", "]"), "[a.b (]c) axb") << "taken literally";
  EXPECT_EQ(search_rules::Highlight("Бедро бедро", "БЕД", "[", "]"), "[Бед]ро [бед]ро");
}

}  // namespace
}  // namespace velmora::testing
