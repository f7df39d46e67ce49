/*
 * Answers text lookups in the current language and keeps that language in step with the engine's
 * selected locale. The constructor settles a language code and then subscribes to locale changes.
 * SetLanguage only selects a locale; the handler of the locale event updates the code, the
 * settings and the listeners. GetText goes through dictionaries, the engine's UI table and the
 * structure names, while EnumerateTexts and GetTextList read the engine's tables alone.
 * Dictionaries are loaded on first use and cached per table and language, so a language change
 * needs no clearing.
 */
#include "ui/localization/LocalizationService.h"

#include <stdexcept>

#include "app/settings/SettingsKeys.h"
#include "app/settings/SettingsRecord.h"
#include "engine/core/Json.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Resources.h"
#include "engine/core/Text.h"
#include "engine/ui/localization/LocalizationSettings.h"
#include "engine/ui/localization/LocalizedStringDatabase.h"
#include "ui/localization/JsonDictionaryDocument.h"
#include "ui/localization/LocalizationNames.h"

namespace velmora {

namespace loc = engine::localization;

namespace {

// Saves the settings after a locale change without holding up the change; a
// failed save is logged, the language stays switched.
engine::Task<void> SaveChosenLanguageAsync(std::shared_ptr<ISettingsService> settings,
                                           std::shared_ptr<ILogService> log) {
  // The caller forgets this task, so nothing awaits it that could handle an exception.
  try {
    co_await settings->SaveSettingsAsync();
  } catch (const std::exception& error) {
    log->Warning(std::string("The settings could not be saved after a language change: ") + error.what());
  }
}

bool IsNotChosen(std::string_view code) { return code.empty() || code == LanguageCodes::NotChosen; }

}  // namespace

LocalizationService::LocalizationService(std::shared_ptr<ILogService> log,
                                         std::shared_ptr<IStructureNameSource> structureNames,
                                         std::shared_ptr<ISettingsService> settings)
    : log_(std::move(log)), structureNames_(std::move(structureNames)), settings_(std::move(settings)) {
  ChooseStartupLanguage();
}

LocalizationService::~LocalizationService() = default;

std::string LocalizationService::NormalizeLanguageCode(std::string_view code) {
  if (engine::text::IsBlank(code)) return std::string(LanguageCodes::Default);
  return engine::text::ToLower(engine::text::Trim(code));
}

std::string LocalizationService::LanguageForSystemLanguage(engine::SystemLanguage language) {
  switch (language) {
    case engine::SystemLanguage::Russian: return "ru";
    case engine::SystemLanguage::Spanish: return "es";
    case engine::SystemLanguage::Turkish: return "tr";
    case engine::SystemLanguage::German: return "de";
    default: return "en";
  }
}

std::optional<std::string> LocalizationService::ShippedLanguageOf(std::string_view code) {
  // Checked before normalizing, which would turn a blank code into the default language and make a
  // missing choice look like a real one.
  if (engine::text::IsBlank(code)) return std::nullopt;
  std::string normalized = NormalizeLanguageCode(code);
  // The whole code must match: " DE " becomes "de" and passes, while "en-US" becomes "en-us" and
  // gives nothing.
  if (!LocalizationNames::IsShippedLanguage(normalized)) return std::nullopt;
  return normalized;
}

void LocalizationService::ChooseStartupLanguage() {
  // The default stays when neither the preferences, the settings nor the engine's locale names a
  // shipped language. For example, a stored "fr" is logged and dropped, the settings are asked
  // next, and if they hold no choice an engine locale "de" makes the language "de".
  languageCode_ = std::string(LanguageCodes::Default);
  std::string stored = engine::PlayerPrefs::GetString(SettingsPrefKeys::LanguageCode, "");
  std::optional<std::string> chosen;
  if (!stored.empty() && stored != LanguageCodes::NotChosen) {
    chosen = ShippedLanguageOf(stored);
    if (!chosen) {
      log_->Warning("The stored language '" + stored + "' is not one of the shipped languages; it is ignored.");
    }
  }
  if (!chosen && settings_) {
    std::string fromSettings = settings_->GetLanguageCode();
    if (!IsNotChosen(fromSettings)) chosen = ShippedLanguageOf(fromSettings);
  }
  if (chosen) {
    languageCode_ = *chosen;
    // Mirror the choice into the engine at once, so that the engine's own
    // start-up selection (by the system culture) does not override it.
    auto current = loc::LocalizationSettings::SelectedLocale();
    // Without a locale for the code the engine keeps its own selection, while the dictionaries
    // still follow languageCode_.
    if (!current || current->Code() != languageCode_) {
      if (auto locale = loc::LocalizationSettings::GetLocale(languageCode_)) {
        loc::LocalizationSettings::SetSelectedLocale(locale);
      }
    }
  } else if (auto selected = loc::LocalizationSettings::SelectedLocale()) {
    // With no stored choice the engine's locale is adopted for this run only; nothing is written
    // to the settings here.
    if (auto shipped = ShippedLanguageOf(selected->Code())) languageCode_ = *shipped;
  }
  // Subscribed last, once languageCode_ is settled, because the handler compares against it to
  // tell a real change from a repeated one. The lambda holds a raw pointer to this service, so the
  // subscription must not outlive it.
  localeSubscription_ = loc::LocalizationSettings::SelectedLocaleChanged().Subscribe(
      [this](const std::shared_ptr<loc::Locale>& locale) { OnSelectedLocaleChanged(locale); });
}

void LocalizationService::SetLanguage(std::string_view code) {
  std::string lowered = engine::text::ToLower(code);
  if (lowered == languageCode_) return;
  auto locale = loc::LocalizationSettings::GetLocale(lowered);
  if (!locale) {
    log_->Warning("No locale is available for the language '" + lowered + "'; the language stays '" + languageCode_ +
                  "'.");
    return;
  }
  // languageCode_ is left alone here; OnSelectedLocaleChanged sets it, so a change made directly
  // in the engine takes the same path.
  loc::LocalizationSettings::SetSelectedLocale(locale);
}

void LocalizationService::OnSelectedLocaleChanged(const std::shared_ptr<loc::Locale>& locale) {
  if (!locale) throw std::invalid_argument("The selected locale changed to nothing.");
  const std::string& code = locale->Code();
  // A repeated selection ends here, without a save or an event.
  if (code == languageCode_) return;
  // Set before the event is raised, because listeners such as LocalizedStringList look texts up
  // again while they are being notified.
  languageCode_ = code;
  if (settings_) {
    settings_->SetLanguageCode(code);
    // The task receives its own shared pointers, so it does not depend on this service while the
    // save is running.
    SaveChosenLanguageAsync(settings_, log_).Forget();
  }
  languageChanged_.Invoke();
  log_->Info("Language changed to '" + code + "'.");
}

std::string LocalizationService::PickLocalizedVariant(const LocalizedTextPair& pair) const {
  // Any language but Russian prefers the English text, so German shows English and falls back to
  // Russian only if that is blank.
  const std::string& first = languageCode_ == LocalizationNames::Russian ? pair.Russian : pair.English;
  const std::string& second = languageCode_ == LocalizationNames::Russian ? pair.English : pair.Russian;
  if (!engine::text::IsBlank(first)) return first;
  if (!engine::text::IsBlank(second)) return second;
  return first;
}

std::string LocalizationService::GetText(std::string_view key, std::string_view table) {
  // The table argument steers only this step; a text found here wins over the engine's own string
  // table.
  if (auto text = TryGetJsonText(key, table)) return *text;

  // Reads the common UI table whatever table the caller named, in the engine's selected locale.
  auto uiTable = loc::LocalizationSettings::StringDatabase().GetTable(LocalizationNames::UiTable);
  if (uiTable) {
    if (const auto* entry = uiTable->GetEntry(key); entry && !engine::text::IsBlank(entry->LocalizedValue())) {
      return entry->LocalizedValue();
    }
  }

  // The name source is an optional dependency and may be null.
  if (structureNames_) {
    if (auto names = structureNames_->FindStructureNames(key)) {
      bool russian = languageCode_ == LocalizationNames::Russian;
      const std::string& first = russian ? names->Russian : names->English;
      const std::string& second = russian ? names->English : names->Russian;
      // If both names are blank the lookup falls through to the key, whereas PickLocalizedVariant
      // would return the blank text.
      if (!engine::text::IsBlank(first)) return first;
      if (!engine::text::IsBlank(second)) return second;
    }
  }
  return std::string(key);
}

std::optional<std::string> LocalizationService::TryGetJsonText(std::string_view key, std::string_view table) {
  if (engine::text::IsBlank(key) || engine::text::IsBlank(table)) return std::nullopt;
  // The code may come straight from an engine locale, so its case is levelled before it is
  // compared and used in a path.
  std::string code = NormalizeLanguageCode(languageCode_);
  // Only the shipped languages have dictionaries; anything else must not
  // reach a resource path.
  if (!LocalizationNames::IsShippedLanguage(code)) return std::nullopt;
  std::string trimmedTable = engine::text::Trim(table);
  // Table " UI " in German gives the cache key "UI/de". The text key itself is not trimmed and
  // must match exactly.
  std::string cacheKey = trimmedTable + std::string(LocalizationNames::DictionarySeparator) + code;
  auto found = dictionaries_.find(cacheKey);
  if (found == dictionaries_.end()) {
    // An empty result for a missing or unreadable file is cached too, so the file is not tried
    // again on each lookup.
    found = dictionaries_.emplace(cacheKey, LoadJsonDictionaries(trimmedTable, code)).first;
  }
  auto text = found->second.find(std::string(key));
  // A blank text counts as missing, which lets GetText go on to its next source.
  if (text == found->second.end() || engine::text::IsBlank(text->second)) return std::nullopt;
  return text->second;
}

LocalizationService::Dictionary LocalizationService::LoadJsonDictionaries(const std::string& table,
                                                                          const std::string& code) {
  std::string path = std::string(LocalizationNames::DictionaryPrefix) + table +
                     std::string(LocalizationNames::DictionarySeparator) + code;
  auto asset = engine::Resources::LoadText(path);
  // For "UI" in German, localization/dictionaries/UI/de is tried first, then
  // localization/dictionaries/UI/en. The English texts are then cached under "UI/de". The fallback
  // is per file: a key absent from an existing German file is not looked up in the English one.
  if (!asset && code != LocalizationNames::English) {
    path = std::string(LocalizationNames::DictionaryPrefix) + table +
           std::string(LocalizationNames::DictionaryFallbackSuffix);
    asset = engine::Resources::LoadText(path);
  }
  Dictionary dictionary;
  if (!asset) return dictionary;
  // Counts files that were found, including one that then fails to parse; a missing file adds
  // nothing.
  ++dictionaryLoads_;
  std::string error;
  auto document = engine::json::TryDeserialize<JsonDictionaryDocument>(asset->Text(), &error);
  if (!document) {
    log_->Error("The dictionary " + path + " cannot be read (" + error + "); its texts are not available.");
    return dictionary;
  }
  for (const auto& entry : document->Entries) {
    if (engine::text::IsBlank(entry.Key) || engine::text::IsBlank(entry.Text)) continue;
    dictionary.emplace(entry.Key, entry.Text);  // the first entry of a key wins
  }
  return dictionary;
}

std::vector<std::pair<std::string, std::string>> LocalizationService::EnumerateTexts(std::string_view table) {
  std::vector<std::pair<std::string, std::string>> texts;
  auto stringTable = loc::LocalizationSettings::StringDatabase().GetTable(table);
  if (!stringTable) return texts;
  for (const auto& entry : stringTable->Entries()) {
    // Entries without a key are dropped, but blank texts are kept, so callers that need visible
    // text must filter them.
    if (entry.Key().empty()) continue;
    texts.emplace_back(entry.Key(), entry.LocalizedValue());
  }
  return texts;
}

std::vector<std::string> LocalizationService::GetTextList(std::string_view table) {
  std::vector<std::string> texts;
  // The pairs belong to a temporary list that lives for the whole loop, so the texts can be moved
  // out.
  for (auto& [key, text] : EnumerateTexts(table)) texts.push_back(std::move(text));
  return texts;
}

}  // namespace velmora
