// The shipped texts: every dictionary table and the interface's string table
// exist in each of the five languages the settings offer, with the same keys
// as the English one, no blank text and the same placeholders. The search
// name indexes and the structure names are the exception: they come in
// Russian and English only, and every other language shows the English one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "engine/core/Text.h"
#include "support/EngineTest.h"
#include "ui/localization/LocalizationNames.h"

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

using Texts = std::map<std::string, std::string>;

nlohmann::json Read(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str(), nullptr, false);
}

// The key -> text pairs of a file; `textMember` names the text's member.
Texts Entries(const fs::path& file, const char* textMember) {
  Texts texts;
  auto document = Read(file);
  if (!document.is_object() || !document.contains("entries")) return texts;
  for (const auto& entry : document["entries"]) texts[entry.value("key", "")] = entry.value(textMember, "");
  return texts;
}

std::multiset<std::string> Placeholders(const std::string& text) {
  static const std::regex pattern(R"(\{[0-9A-Za-z_]*\})");
  std::multiset<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
    found.insert(it->str());
  }
  return found;
}

void ExpectSameTexts(const Texts& english, const Texts& translated, const std::string& what) {
  for (const auto& [key, text] : english) {
    auto found = translated.find(key);
    if (found == translated.end()) {
      ADD_FAILURE() << what << " lacks " << key;
      continue;
    }
    EXPECT_FALSE(engine::text::IsBlank(found->second)) << what << ": " << key << " is blank";
    EXPECT_EQ(Placeholders(found->second), Placeholders(text)) << what << ": " << key << " \"" << found->second << "\"";
  }
  for (const auto& [key, text] : translated) EXPECT_TRUE(english.contains(key)) << what << " has a key English lacks: " << key;
}

class DictionaryCompletenessTest : public EngineTest {
 protected:
  fs::path Localization() {
    auto keys = engine::Resources::Locate(LocalizationNames::TextKeyMapPath, {".json"});
    return keys ? keys->parent_path() : fs::path();
  }
};

TEST_F(DictionaryCompletenessTest, EveryTableIsShippedInEveryOfferedLanguage) {
  const fs::path folder = Localization() / "dictionaries";
  ASSERT_TRUE(fs::is_directory(folder));
  int tables = 0;
  for (const auto& table : fs::directory_iterator(folder)) {
    const auto english = table.path() / "en.json";
    auto document = Read(english);
    ASSERT_TRUE(document.is_object()) << english;
    const bool nameIndex = !document["entries"].empty() && document["entries"][0].contains("name");
    for (auto language : LocalizationNames::ShippedLanguages) {
      const auto file = table.path() / (std::string(language) + ".json");
      const std::string what = table.path().filename().string() + "/" + std::string(language);
      if (nameIndex) {
        // Structure names: a Russian and an English index.
        const bool pair = language == LocalizationNames::Russian || language == LocalizationNames::English;
        EXPECT_EQ(fs::exists(file), pair) << what;
        continue;
      }
      ASSERT_TRUE(fs::exists(file)) << what;
      ExpectSameTexts(Entries(english, "text"), Entries(file, "text"), what);
    }
    if (!nameIndex) ++tables;
  }
  EXPECT_GE(tables, 14);
}

TEST_F(DictionaryCompletenessTest, TheInterfacesStringTableToo) {
  const auto english = Entries(Localization() / "UI" / "en.json", "value");
  ASSERT_FALSE(english.empty());
  for (auto language : LocalizationNames::ShippedLanguages) {
    ExpectSameTexts(english, Entries(Localization() / "UI" / (std::string(language) + ".json"), "value"),
                    "UI string table " + std::string(language));
  }
}

}  // namespace
}  // namespace velmora::testing
