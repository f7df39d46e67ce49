/*
 * Tests how the application picks its language and looks up texts, on real asset files written to
 * a temporary directory. The fixture writes locales, string tables and dictionaries, then restarts
 * the engine on them; a test may change stored preferences before it first asks for the service,
 * which is built on demand. Lookups go from dictionary to string table to structure names and end
 * at the key itself, and the assets have deliberate gaps so that each stage is reached. Warnings,
 * errors and change notifications are counted to show that nothing is reported twice or without
 * need.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/settings/SettingsKeys.h"
#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/PreferencesStore.h"
#include "engine/ui/localization/LocalizationSettings.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"
#include "ui/ShellTestSupport.h"
#include "ui/localization/LocalizationInitializer.h"
#include "ui/localization/LocalizationService.h"
#include "ui/localization/LocalizedStringList.h"

namespace velmora::testing {
namespace {

namespace loc = engine::localization;
using Entries = std::vector<std::pair<std::string, std::string>>;

class StructureNames final : public IStructureNameSource {
 public:
  // An unknown key gives nullopt, which lets the lookup go on to its last stage, the key.
  std::optional<LocalizedTextPair> FindStructureNames(std::string_view key) override {
    auto found = names.find(std::string(key));
    if (found == names.end()) return std::nullopt;
    return found->second;
  }
  std::map<std::string, LocalizedTextPair> names;
};

// The application's localization on assets the test writes: five locales,
// UI string tables for ru, en and tr, and dictionaries of the UI table in
// Russian and English only.
class LocalizationServiceTest : public EngineTest {
 protected:
  LocalizationServiceTest() {
    Write("locales.json", R"({ "default": "ru", "locales": [ { "code": "ru", "name": "Русский" },
        { "code": "en", "name": "English" }, { "code": "es", "name": "Español" },
        { "code": "tr", "name": "Türkçe" }, { "code": "de", "name": "Deutsch" } ] })");
    // The blank x.tip value is there for the tip list, which must leave it out, while the plain
    // text list keeps it.
    Write("UI/ru.json", Table("ru", {{"engine.only", "Из таблицы"}, {"loading.tip.1", "Совет"}, {"x.tip", " "}}));
    Write("UI/en.json", Table("en", {{"engine.only", "From the table"}, {"loading.tip.1", "A tip"}}));
    Write("UI/tr.json", Table("tr", {{"engine.only", "Tablodan"}}));
    // The key "twice" appears two times on purpose, to settle which entry wins.
    Write("dictionaries/UI/ru.json", Dictionary({{"greeting", "Привет"}, {"twice", "первый"}, {"twice", "второй"}}));
    Write("dictionaries/UI/en.json", Dictionary({{"greeting", "Hello"}, {"blank", " "}}));
    // Extra exists in Russian only, so other languages find no dictionary for it, not even the
    // English fallback.
    Write("dictionaries/Extra/ru.json", Dictionary({{"extra", "Дополнительно"}}));
    // The files must be written and the path set before the restart, which brings the engine up on
    // these assets.
    options_.assetsPath = assets_.Path();
    RestartEngine();
    // French is not among the five locales, so an ordinary start-up in these tests ends in
    // English.
    engine::CultureInfo::SetLocaleOverride("fr_FR.UTF-8");
    engine::Application::SetSystemLanguageOverride(engine::SystemLanguage::French);
    names_->names["femur"] = {"Бедренная кость", "Femur"};
    names_->names["ru_only"] = {"Только русское", ""};
    names_->names["en_only"] = {"", "English only"};
  }

  // The JSON is put together without escaping, so keys and values must not contain quotes or
  // backslashes. String tables name their text "value", dictionaries name it "text".
  static std::string Table(const std::string& code, const Entries& entries) {
    std::string json = R"({ "table": "UI", "locale": ")" + code + R"(", "entries": [)";
    for (std::size_t i = 0; i < entries.size(); ++i) {
      json += (i ? "," : "") + std::string(R"({ "key": ")") + entries[i].first + R"(", "value": ")" +
              entries[i].second + R"(" })";
    }
    return json + "] }";
  }
  static std::string Dictionary(const Entries& entries) {
    std::string json = R"({ "entries": [)";
    for (std::size_t i = 0; i < entries.size(); ++i) {
      json += (i ? "," : "") + std::string(R"({ "key": ")") + entries[i].first + R"(", "text": ")" +
              entries[i].second + R"(" })";
    }
    return json + "] }";
  }
  void Write(const std::string& relative, const std::string& content) {
    auto path = assets_.Path() / "localization" / relative;
    std::filesystem::create_directories(path.parent_path());
    // ASSERT_TRUE needs a function returning void and leaves only this helper; the caller
    // continues after a failure.
    ASSERT_TRUE(engine::files::WriteAtomically(path, content));
  }

  // Built on the first call, so that a test can store preferences beforehand. After
  // service_.reset() the next call makes new settings, a new service and a new subscription, while
  // the log and the structure names are kept.
  std::shared_ptr<LocalizationService> Service() {
    if (!service_) {
      settings_ = std::make_shared<SettingsService>(std::make_shared<SettingsStore>());
      service_ = std::make_shared<LocalizationService>(log_, names_, settings_);
      subscription_ = service_->LanguageChanged().Subscribe([this] { ++changes_; });
    }
    return service_;
  }
  // The start-up: settings loaded, then the initializer.
  void StartUp() {
    // Called for its side effect: it creates settings_, which the next line uses.
    Service();
    ASSERT_TRUE(settings_->LoadSettingsAsync().IsCompleted());
    auto initializer = std::make_shared<LocalizationInitializer>(settings_, log_);
    auto task = initializer->InitializeLocalizationAsync();
    // The initializer finishes over several frames, so the engine is run until the task completes.
    ASSERT_TRUE(Until([&] { return task.IsCompleted(); }));
    task.Result();
  }
  // Reads the engine's own selection, so a test can compare it with what the service reports.
  // Empty when no locale is selected.
  std::string SelectedCode() {
    auto selected = loc::LocalizationSettings::SelectedLocale();
    return selected ? selected->Code() : std::string();
  }

  TempDir assets_;
  std::shared_ptr<RecordingLog> log_ = std::make_shared<RecordingLog>();
  std::shared_ptr<StructureNames> names_ = std::make_shared<StructureNames>();
  std::shared_ptr<SettingsService> settings_;
  std::shared_ptr<LocalizationService> service_;
  // Declared after the service, so it is destroyed before it.
  engine::EventSubscription subscription_;
  int changes_ = 0;
};

TEST_F(LocalizationServiceTest, FirstStartTakesTheSystemLanguageAndStoresIt) {
  struct Case {
    engine::SystemLanguage system;
    const char* culture;
    const char* expected;
  };
  // German is shipped and taken as it is; Ukrainian is not and becomes English; Russian is both
  // shipped and the default.
  for (const Case& c : {Case{engine::SystemLanguage::German, "de_DE.UTF-8", "de"},
                        Case{engine::SystemLanguage::Ukrainian, "uk_UA.UTF-8", "en"},
                        Case{engine::SystemLanguage::Russian, "ru_RU.UTF-8", "ru"}}) {
    // The old service must go, or Service() would hand it out again with the language of the
    // previous case.
    service_.reset();
    changes_ = 0;
    RestartEngine();
    // The previous case saved its language, and a stored language would win over the system one.
    engine::PlayerPrefs::DeleteAll();  // a first start each time
    engine::CultureInfo::SetLocaleOverride(c.culture);
    engine::Application::SetSystemLanguageOverride(c.system);
    StartUp();
    EXPECT_EQ(Service()->LanguageCode(), c.expected) << c.culture;
    EXPECT_EQ(SelectedCode(), c.expected) << c.culture;
    EXPECT_EQ(settings_->GetLanguageCode(), c.expected) << c.culture;
    EXPECT_EQ(engine::PlayerPrefs::GetString(SettingsPrefKeys::LanguageCode), c.expected) << "saved";
    // Russian is the default and already current, so choosing it notifies nobody; the other two
    // cases change the language once.
    EXPECT_EQ(changes_, std::string(c.expected) == "ru" ? 0 : 1) << c.culture;
  }
}

TEST_F(LocalizationServiceTest, AStoredLanguageIsUsedOnlyWhenItIsAShippedOne) {
  engine::PlayerPrefs::SetString(SettingsPrefKeys::LanguageCode, "tr");
  StartUp();
  EXPECT_EQ(Service()->LanguageCode(), "tr");
  EXPECT_EQ(SelectedCode(), "tr") << "the system culture does not override the stored choice";
  // The service takes up the stored language without announcing it as a change.
  EXPECT_EQ(changes_, 0);

  // None of these is a locale code, so the service falls back to Russian and still finds its
  // dictionary. The two that look like paths are warned about once each; "none" is passed over
  // silently. StartUp is not called here: the service alone has to cope with the stored value.
  for (const char* stored : {"../../secrets", "x/UI/../../y", "none"}) {
    service_.reset();
    RestartEngine();
    // The log outlives the service, so it is emptied to count the warnings of this case alone.
    log_->lines.clear();
    engine::PlayerPrefs::SetString(SettingsPrefKeys::LanguageCode, stored);
    EXPECT_EQ(Service()->LanguageCode(), "ru") << stored;
    EXPECT_EQ(Service()->GetText("greeting", "UI"), "Привет") << stored;
    EXPECT_EQ(log_->Warnings().size(), std::string(stored) == "none" ? 0u : 1u) << stored;
  }
}

TEST_F(LocalizationServiceTest, SetLanguageSelectsALocaleByItsLowerCasedCode) {
  StartUp();  // French system: English
  ASSERT_EQ(Service()->LanguageCode(), "en");
  // Start-up has already moved the language from Russian to English; only the changes from here on
  // should count.
  changes_ = 0;
  Service()->SetLanguage("RU");
  EXPECT_EQ(Service()->LanguageCode(), "ru");
  EXPECT_EQ(SelectedCode(), "ru");
  EXPECT_EQ(settings_->GetLanguageCode(), "ru");
  EXPECT_EQ(changes_, 1);

  Service()->SetLanguage("ru");
  EXPECT_EQ(changes_, 1) << "the current language changes nothing";
  log_->lines.clear();
  // Case is forgiven but spaces are not: " en" is refused with a warning and Russian stays.
  Service()->SetLanguage(" en");
  EXPECT_EQ(Service()->LanguageCode(), "ru");
  EXPECT_EQ(changes_, 1);
  EXPECT_EQ(log_->Warnings().size(), 1u);
}

TEST_F(LocalizationServiceTest, TextsComeFromTheDictionaryThenTheStringTableThenStructureNamesThenTheKey) {
  StartUp();
  // Turkish has a string table but no dictionaries, so this one language exercises every stage of
  // the lookup.
  Service()->SetLanguage("tr");
  auto& service = *Service();
  // The fallback dictionary is the English one, not that of the default locale: Russian has this
  // key too.
  EXPECT_EQ(service.GetText("greeting", "UI"), "Hello") << "no Turkish dictionary: the English one";
  EXPECT_EQ(service.GetText("engine.only", "UI"), "Tablodan");
  EXPECT_EQ(service.GetText("femur", "UI"), "Femur");
  // The English name is empty, so the Russian one is used rather than the bare key. For "en_only"
  // it works the other way round.
  EXPECT_EQ(service.GetText("ru_only", "UI"), "Только русское");
  EXPECT_EQ(service.GetText("nothing", "UI"), "nothing");
  EXPECT_EQ(service.GetText("extra", "Extra"), "extra") << "no Turkish and no English Extra dictionary";

  Service()->SetLanguage("ru");
  EXPECT_EQ(service.GetText("twice", "UI"), "первый") << "the first entry of a key wins";
  EXPECT_EQ(service.GetText("en_only", "UI"), "English only");
  EXPECT_EQ(service.GetText("femur", "UI"), "Бедренная кость");
  // Spaces around the table name are trimmed, unlike those around a language code.
  EXPECT_EQ(service.GetText("extra", " Extra "), "Дополнительно");

  Service()->SetLanguage("en");
  // The blank text falls through the English string table and the structure names, which do not
  // have the key either, and ends at the key.
  EXPECT_EQ(service.GetText("blank", "UI"), "blank") << "a blank dictionary text counts as none";
  // The English Extra dictionary was already looked for as the fallback for Turkish. Its absence
  // is remembered, so the count must stay the same.
  std::size_t loads = service.DictionaryLoadCount();
  EXPECT_EQ(service.GetText("extra", "Extra"), "extra");
  EXPECT_EQ(service.DictionaryLoadCount(), loads) << "no English Extra dictionary, and no second try";
}

TEST_F(LocalizationServiceTest, AMalformedDictionaryIsReportedAndGivesNoTexts) {
  // The JSON breaks off in the middle of an entry. It is written for Russian because the service
  // starts in that language when nothing is stored.
  Write("dictionaries/Broken/ru.json", R"({ "entries": [ { "key": "a", )");
  auto& service = *Service();
  EXPECT_EQ(service.GetText("a", "Broken"), "a");
  // The second lookup shows that the failed read is remembered: without that, each lookup would
  // log another error.
  EXPECT_EQ(service.GetText("a", "Broken"), "a");
  ASSERT_EQ(log_->Errors().size(), 1u) << "read (and reported) once";
  EXPECT_NE(log_->Errors()[0].message.find("dictionaries/Broken/ru"), std::string::npos);
}

TEST_F(LocalizationServiceTest, VariantsAndTableListsFollowTheLanguage) {
  StartUp();
  auto& service = *Service();
  // The pair holds the Russian text first and the English one second. A blank text in the current
  // language gives way to the other one.
  EXPECT_EQ(service.PickLocalizedVariant({"Кость", "Bone"}), "Bone");
  EXPECT_EQ(service.PickLocalizedVariant({"Кость", " "}), "Кость");
  service.SetLanguage("ru");
  EXPECT_EQ(service.PickLocalizedVariant({"Кость", "Bone"}), "Кость");
  EXPECT_EQ(service.PickLocalizedVariant({"", "Bone"}), "Bone");
  EXPECT_EQ(service.GetTextList("UI"), (std::vector<std::string>{"Из таблицы", "Совет", " "}));

  LocalizedStringList tips(Service(), "UI");
  // Of the three Russian entries, "engine.only" is not a tip key and "x.tip" is blank, which
  // leaves one.
  EXPECT_EQ(tips.GetItems(), std::vector<std::string>{"Совет"}) << "keys naming a tip, blank texts left out";
  service.SetLanguage("en");
  // The same list object follows the language change, since it asks the service again on each
  // call.
  EXPECT_EQ(tips.GetItems(), std::vector<std::string>{"A tip"});
  LocalizedStringList none(Service(), "NoSuchTable");
  // A table that does not exist gives one default text, so the caller never gets an empty list.
  EXPECT_EQ(none.GetItems(), std::vector<std::string>{std::string(LocalizedStringList::DefaultText)});
}

}  // namespace
}  // namespace velmora::testing
