/*
 * Settles the start-up language in a fixed order: engine initialization, stored or system
 * language, locale selection, then loading of the UI table. The order matters because locales can
 * be looked up only once the engine is ready, and the table is loaded for the locale selected
 * before it. Exceptions from the engine's initialization or from saving pass to the awaiting
 * caller, while those of the preload end as warnings.
 */
#include "ui/localization/LocalizationInitializer.h"

#include "app/settings/SettingsRecord.h"
#include "engine/core/Application.h"
#include "engine/ui/localization/LocalizationSettings.h"
#include "engine/ui/localization/LocalizedStringDatabase.h"
#include "ui/localization/LocalizationNames.h"
#include "ui/localization/LocalizationService.h"

namespace velmora {

namespace loc = engine::localization;

LocalizationInitializer::LocalizationInitializer(std::shared_ptr<ISettingsService> settings,
                                                 std::shared_ptr<ILogService> log)
    : settings_(std::move(settings)), log_(std::move(log)) {}

engine::Task<void> LocalizationInitializer::InitializeLocalizationAsync() {
  // Holds a reference to this object across the suspensions below, which also keeps the members
  // behind the local references alive.
  auto self = engine::KeepAlive(this);
  auto& settings = settings_;
  auto& log = log_;
  co_await loc::LocalizationSettings::InitializationOperation();

  auto system = engine::Application::GetSystemLanguage();
  std::string code = settings->GetLanguageCode();
  log->Info("Localization: stored language '" + code + "', system language " + engine::SystemLanguageName(system) + ".");
  if (code.empty() || code == LanguageCodes::NotChosen) {
    code = LocalizationService::LanguageForSystemLanguage(system);
    log->Info("Localization: no language chosen yet; using '" + code + "' for the system language.");
    // Stored before the locale is looked up, so the code stays in the settings even if no locale
    // exists for it.
    settings->SetLanguageCode(code);
    co_await settings->SaveSettingsAsync();
  }

  auto locale = loc::LocalizationSettings::GetLocale(code);
  if (!locale) {
    log->Warning("Localization: no locale is available for the language '" + code + "'.");
    // The engine keeps the locale it had, and the UI table is not preloaded.
    co_return;
  }
  auto selected = loc::LocalizationSettings::SelectedLocale();
  // Selecting only on a difference avoids a needless locale change.
  if (!selected || selected->Code() != code) loc::LocalizationSettings::SetSelectedLocale(locale);

  co_await PreloadUiTableAsync();
  log->Info("Localization: language set to '" + code + "'.");
}

engine::Task<void> LocalizationInitializer::PreloadUiTableAsync() {
  auto self = engine::KeepAlive(this);
  auto& log = log_;
  try {
    auto table = co_await loc::LocalizationSettings::StringDatabase().GetTableAsync(
        std::string(LocalizationNames::UiTable));
    if (!table) log->Warning("Localization: the UI string table is missing for the selected language.");
  } catch (const std::exception& error) {
    log->Warning(std::string("Localization: the UI string table could not be loaded: ") + error.what());
  }
}

}  // namespace velmora
