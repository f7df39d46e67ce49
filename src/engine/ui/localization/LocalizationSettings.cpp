/*
 * Keeps the locales, the selection, the events and the string database in one state object for the
 * current runtime, which the static methods forward to. The locale file is read on the first
 * lookup, listing or initialization. Selections, from startup or from code, go through Select,
 * which accepts only listed locales, drops the old tables and then raises the event.
 */
#include "engine/ui/localization/LocalizationSettings.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/core/Text.h"
#include "engine/core/RuntimeLocal.h"
#include "engine/ui/localization/LocalizationFiles.h"
#include "engine/ui/localization/LocalizedStringDatabase.h"

namespace engine::localization {

namespace {

struct LocalizationState {
  bool localesLoaded = false;
  bool initialized = false;
  std::vector<std::shared_ptr<Locale>> locales;
  std::string defaultCode;
  std::shared_ptr<Locale> selected;
  Event<const std::shared_ptr<Locale>&> selectedChanged;
  Event<const MissingEntry&> missingReported;
  LocalizedStringDatabase database;

  void LoadLocales() {
    if (localesLoaded) return;
    // Set before reading, so a missing or broken file is reported once and not read again; the
    // locale list then stays empty.
    localesLoaded = true;
    std::string path = std::string(LocalizationSettings::kResourceFolder) + "/locales";
    auto asset = Resources::LoadText(path);
    if (!asset) {
      Debug::LogWarning("Localization: " + path + " was not found; no locales are available.");
      return;
    }
    std::string error;
    auto file = json::TryDeserialize<LocalesFile>(asset->Text(), &error);
    if (!file) {
      Debug::LogError("Localization: " + path + " cannot be read (" + error + "); no locales are available.");
      return;
    }
    for (const auto& entry : file->Locales) {
      std::string code = text::Trim(entry.Code);
      if (code.empty()) continue;
      // The first entry with a code wins, and later ones are skipped with a warning. Codes are
      // compared after trimming but with case, so "en" and "EN" are two locales.
      bool duplicate = std::any_of(locales.begin(), locales.end(), [&](const auto& l) { return l->Code() == code; });
      if (duplicate) {
        Debug::LogWarning("Localization: the locale '" + code + "' is listed twice.");
        continue;
      }
      locales.push_back(std::make_shared<Locale>(code, entry.Name.empty() ? code : entry.Name));
    }
    defaultCode = text::Trim(file->Default);
  }

  std::shared_ptr<Locale> Find(std::string_view code) {
    LoadLocales();
    for (const auto& locale : locales) {
      if (locale->Code() == code) return locale;
    }
    return nullptr;
  }

  // The system culture's language ("de-DE" gives "de"), the default, or the first.
  std::shared_ptr<Locale> StartupLocale() {
    std::string culture = CultureInfo::CurrentCultureName();
    if (!culture.empty()) {
      if (auto exact = Find(culture)) return exact;
      // Tried after the full name, so "pt-BR" prefers its own locale and otherwise looks for "pt".
      // A name without a separator is kept whole, as substr then takes everything.
      std::string language = text::ToLower(culture.substr(0, culture.find_first_of("-_")));
      if (auto byLanguage = Find(language)) return byLanguage;
    }
    if (auto fallback = Find(defaultCode)) return fallback;
    return locales.empty() ? nullptr : locales.front();
  }

  void Select(const std::shared_ptr<Locale>& locale) {
    if (!locale) {
      Debug::LogWarning("Localization: a null locale cannot be selected.");
      return;
    }
    // The listed object is stored rather than the caller's, so a Locale built elsewhere with a
    // known code selects the listed one.
    auto available = Find(locale->Code());
    if (!available) {
      Debug::LogWarning("Localization: the locale '" + locale->Code() + "' is not available.");
      return;
    }
    if (selected && selected->Code() == available->Code()) return;
    // Copied now because the next line replaces the selection it comes from.
    std::string previous = selected ? selected->Code() : std::string();
    selected = available;
    // Released before the event, so listeners that read texts run after the old tables are gone.
    // The first selection skips this: an empty code would make ReleaseTables drop every table.
    if (!previous.empty()) database.ReleaseTables(previous);
    selectedChanged.Invoke(selected);
  }
};

LocalizationState& State() { return RuntimeLocal<LocalizationState>::Get(); }

}  // namespace

Task<void> LocalizationSettings::InitializationOperation() {
  auto& state = State();
  if (!state.initialized) {
    // Set before selecting, so a change listener that calls this again gets a completed task
    // without a second run.
    state.initialized = true;
    // Must come before StartupLocale, which hands defaultCode to Find as a view; it has to be
    // filled by then.
    state.LoadLocales();
    // A locale chosen by code before initialization is kept.
    if (!state.selected) {
      if (auto startup = state.StartupLocale()) state.Select(startup);
    }
  }
  return CompletedTask();
}

bool LocalizationSettings::IsInitialized() { return State().initialized; }

std::vector<std::shared_ptr<Locale>> LocalizationSettings::AvailableLocales() {
  auto& state = State();
  state.LoadLocales();
  return state.locales;
}

std::shared_ptr<Locale> LocalizationSettings::GetLocale(std::string_view code) { return State().Find(code); }

std::shared_ptr<Locale> LocalizationSettings::SelectedLocale() { return State().selected; }

void LocalizationSettings::SetSelectedLocale(const std::shared_ptr<Locale>& locale) { State().Select(locale); }

Event<const std::shared_ptr<Locale>&>& LocalizationSettings::SelectedLocaleChanged() { return State().selectedChanged; }

LocalizedStringDatabase& LocalizationSettings::StringDatabase() { return State().database; }

Event<const MissingEntry&>& LocalizationSettings::MissingEntryReported() { return State().missingReported; }

}  // namespace engine::localization
