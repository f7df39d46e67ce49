/*
 * Runs the localization settings and the string database against JSON files written into a
 * temporary assets folder. The fixture writes a locale list and one table file per language, then
 * restarts the engine so that the runtime uses that folder. A test calls Initialize first, which
 * selects a locale; text lookups then read the table of the selected locale. The selected locale
 * and the loaded tables are shared through static accessors, so a test that needs a fresh state
 * restarts the engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Task.h"
#include "engine/ui/localization/LocalizationSettings.h"
#include "engine/ui/localization/LocalizedString.h"
#include "engine/ui/localization/LocalizedStringDatabase.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

namespace {

using namespace engine::localization;

// A runtime whose assets folder holds the localization files the test writes.
class LocalizationTest : public velmora::testing::EngineTest {
 protected:
  // The assets path is set before the restart, because the runtime gets its options when it is
  // created. The French culture matches none of the three locales, so tests that only call
  // Initialize start in the default, Russian.
  LocalizationTest() {
    Write("locales.json", R"({ "default": "ru", "locales": [
        { "code": "ru", "name": "Русский" }, { "code": "en", "name": "English" }, { "code": "de", "name": "Deutsch" } ] })");
    Write("UI/ru.json", Table("UI", "ru", {{"settings.title", "Настройки"}, {"back", "Назад"}}));
    // "back" appears twice on purpose: a later test expects the first text to win.
    Write("UI/en.json", Table("UI", "en", {{"settings.title", "Settings"}, {"back", "Back"}, {"back", "Again"}}));
    Write("UI/de.json", Table("UI", "de", {{"settings.title", "Einstellungen"}}));
    options_.assetsPath = assets_.Path();
    RestartEngine();
    engine::CultureInfo::SetLocaleOverride("fr_FR.UTF-8");
  }

  // Entries come as a list of pairs, not a map, so a test can fix their order and repeat a key.
  // Texts are pasted into the JSON unescaped, so they must not contain quotes or backslashes.
  static std::string Table(const std::string& name, const std::string& code,
                           const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string json = R"({ "table": ")" + name + R"(", "locale": ")" + code + R"(", "entries": [)";
    for (std::size_t i = 0; i < entries.size(); ++i) {
      json += (i ? "," : "") + std::string(R"({ "key": ")") + entries[i].first + R"(", "value": ")" +
              entries[i].second + R"(" })";
    }
    return json + "] }";
  }
  // A table lies at localization/<table>/<locale code>.json, and its folder is created on demand.
  // The assertion leaves only this function when it fails; the calling test goes on.
  void Write(const std::string& relative, const std::string& content) {
    auto path = assets_.Path() / "localization" / relative;
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(engine::files::WriteAtomically(path, content));
  }
  // The operation has to be complete as soon as it is returned. The tests depend on that, since
  // they look up texts right afterwards without running a frame.
  void Initialize() {
    auto task = LocalizationSettings::InitializationOperation();
    ASSERT_TRUE(task.IsCompleted());
  }
  // A key without a text comes back as the key itself, so a failed lookup shows up as the key in
  // the comparison.
  std::string Text(const std::string& key) { return LocalizationSettings::StringDatabase().GetLocalizedString("UI", key); }

  velmora::testing::TempDir assets_;
};

TEST_F(LocalizationTest, InitializationSelectsTheSystemCultureThenTheDefault) {
  struct Case {
    const char* culture;
    const char* expected;
  };
  // "de_DE" and "en_GB" match by language alone, with or without an encoding suffix. "fr_FR" has
  // no locale here and "C" names no language, so both end at the default "ru".
  for (const Case& c : {Case{"de_DE.UTF-8", "de"}, Case{"fr_FR.UTF-8", "ru"}, Case{"C", "ru"}, Case{"en_GB", "en"}}) {
    // Without a restart the locale selected by the previous case would still be there and the
    // check for null below would fail.
    RestartEngine();
    engine::CultureInfo::SetLocaleOverride(c.culture);
    int changes = 0;
    auto subscription = LocalizationSettings::SelectedLocaleChanged().Subscribe([&](const auto&) { ++changes; });
    EXPECT_EQ(LocalizationSettings::SelectedLocale(), nullptr) << "nothing before the initialization";
    Initialize();
    ASSERT_NE(LocalizationSettings::SelectedLocale(), nullptr) << c.culture;
    EXPECT_EQ(LocalizationSettings::SelectedLocale()->Code(), c.expected) << c.culture;
    // A second initialization must neither select again nor raise the event, so the count stays at
    // 1.
    Initialize();
    EXPECT_EQ(changes, 1) << c.culture;
  }
  auto locales = LocalizationSettings::AvailableLocales();
  ASSERT_EQ(locales.size(), 3u);
  EXPECT_EQ(locales[2]->LocaleName(), "Deutsch");
}

TEST_F(LocalizationTest, SwitchingTheLocaleRaisesTheEventOnceAndReloadsTables) {
  Initialize();
  std::vector<std::string> changes;
  auto subscription =
      LocalizationSettings::SelectedLocaleChanged().Subscribe([&](const auto& locale) { changes.push_back(locale->Code()); });
  EXPECT_EQ(Text("settings.title"), "Настройки");
  LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("en"));
  // Selecting the current locale again is not a change and raises no event.
  LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("en"));
  EXPECT_EQ(changes, (std::vector<std::string>{"en"}));
  EXPECT_EQ(Text("settings.title"), "Settings");
  EXPECT_EQ(Text("back"), "Back") << "a repeated key keeps its first text";

  // The English file changes while German is selected; switching back reads it again.
  LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("de"));
  EXPECT_EQ(Text("settings.title"), "Einstellungen");
  Write("UI/en.json", Table("UI", "en", {{"settings.title", "Preferences"}}));
  // Taken after the German text was read, so the difference below counts only the new read of the
  // English file.
  auto loads = LocalizationSettings::StringDatabase().LoadCount();
  // Locales are matched by code, not by object: this one is not from the list, yet it selects the
  // "en" tables.
  LocalizationSettings::SetSelectedLocale(std::make_shared<Locale>("en", "another object, same code"));
  EXPECT_EQ(Text("settings.title"), "Preferences");
  EXPECT_EQ(LocalizationSettings::StringDatabase().LoadCount(), loads + 1);
  EXPECT_EQ(changes, (std::vector<std::string>{"en", "de", "en"}));

  Console().Clear();
  // A code that is not in the list and a null pointer are both refused: each leaves "en" selected
  // and logs one warning.
  LocalizationSettings::SetSelectedLocale(std::make_shared<Locale>("xx", "unknown"));
  LocalizationSettings::SetSelectedLocale(nullptr);
  EXPECT_EQ(LocalizationSettings::SelectedLocale()->Code(), "en");
  EXPECT_EQ(Console().Warnings().size(), 2u);
}

TEST_F(LocalizationTest, TablesKeepTheirOrderAndMissingKeysAreReportedNotThrown) {
  Initialize();
  auto table = LocalizationSettings::StringDatabase().GetTable("UI");
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->Count(), 2u);
  EXPECT_EQ(table->Entries()[0].Key(), "settings.title");
  EXPECT_EQ(table->Entries()[1].GetLocalizedString(), "Назад");
  // The file holds no ids; the second entry gets 2, so the numbering follows the file order and
  // starts at 1.
  EXPECT_EQ(table->GetEntry("back")->KeyId(), 2);
  EXPECT_EQ(table->LocaleCode(), "ru");

  std::vector<MissingEntry> missing;
  auto subscription = LocalizationSettings::MissingEntryReported().Subscribe([&](const MissingEntry& m) { missing.push_back(m); });
  Console().Clear();
  // Asked for twice, but reported once: the second lookup still returns the key, without another
  // report or warning.
  EXPECT_EQ(Text("absent.key"), "absent.key");
  EXPECT_EQ(Text("absent.key"), "absent.key");
  // The Try variant gives an empty optional instead of the key. When the whole table is missing,
  // the report carries the table name and leaves the key empty.
  EXPECT_FALSE(LocalizationSettings::StringDatabase().TryGetLocalizedString("Other", "x").has_value());
  ASSERT_EQ(missing.size(), 2u) << "each missing entry is reported once";
  EXPECT_EQ(missing[0].key, "absent.key");
  EXPECT_EQ(missing[0].localeCode, "ru");
  EXPECT_EQ(missing[1].table, "Other");
  EXPECT_TRUE(missing[1].key.empty());
  EXPECT_EQ(Console().Warnings().size(), 2u);
  EXPECT_EQ(LocalizedString("UI", "back").GetLocalizedString(), "Назад");
}

TEST_F(LocalizationTest, BrokenFilesGiveEmptyResultsWithAClearMessage) {
  // Two kinds of damage: the first file is cut off and is not valid JSON, while the second parses
  // but has an object where the list of entries belongs.
  Write("Broken/ru.json", "{ \"entries\": [ { \"key\": ");
  Write("Shape/ru.json", R"({ "entries": { "key": "a" } })");
  Initialize();
  Console().Clear();
  EXPECT_EQ(LocalizationSettings::StringDatabase().GetTable("Broken"), nullptr);
  EXPECT_EQ(LocalizationSettings::StringDatabase().GetTable("Shape"), nullptr);
  EXPECT_TRUE(Console().Contains("Broken"));
  EXPECT_TRUE(Console().Contains("Shape"));
  // Even with an unreadable table the caller gets a text to show: the key.
  EXPECT_EQ(LocalizationSettings::StringDatabase().GetLocalizedString("Broken", "k"), "k");
}

TEST_F(LocalizationTest, AsyncPreloadCompletesOnALaterFrame) {
  Initialize();
  auto task = LocalizationSettings::StringDatabase().GetTableAsync("UI");
  EXPECT_FALSE(task.IsCompleted());
  Frames(1);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Result()->LocaleCode(), "ru");
  auto cached = LocalizationSettings::StringDatabase().GetTableAsync("UI");
  EXPECT_TRUE(cached.IsCompleted()) << "a loaded table answers at once";

  // The loaded Russian table does not answer for German, so the preload has real work to do.
  LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("de"));
  // The table that does not exist must not fail the whole preload: it still completes and its
  // result does not throw.
  auto preload = LocalizationSettings::StringDatabase().PreloadTablesAsync({"UI", "Missing"});
  EXPECT_TRUE(Until([&] { return preload.IsCompleted(); }));
  EXPECT_NO_THROW(preload.Result());
  EXPECT_EQ(LocalizationSettings::StringDatabase().GetTable("UI")->LocaleCode(), "de");
}

TEST(LocalizationWithoutFilesTest, NoLocalesFileMeansNoLocalesAndNoFailure) {
  velmora::testing::TempDir empty;
  engine::RuntimeOptions options;
  options.assetsPath = empty.Path();
  options.persistentDataPath = empty.Path() / "data";
  // Declared before the runtime and so destroyed after it, which lets the capture cover the
  // runtime's shutdown as well.
  velmora::testing::ConsoleCapture console;
  engine::Runtime runtime(options);
  auto task = LocalizationSettings::InitializationOperation();
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_TRUE(LocalizationSettings::AvailableLocales().empty());
  EXPECT_EQ(LocalizationSettings::SelectedLocale(), nullptr);
  EXPECT_EQ(LocalizationSettings::StringDatabase().GetLocalizedString("UI", "key"), "key");
}

}  // namespace
