#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/logging/ILogService.h"
#include "app/settings/ISettingsService.h"
#include "engine/core/Application.h"
#include "engine/core/Container.h"
#include "engine/core/Event.h"
#include "ui/localization/ILocalizationService.h"
#include "ui/localization/IStructureNameSource.h"

namespace engine::localization {
class Locale;
}

namespace velmora {

// The localization service of the application. The language starts from the
// stored choice (read straight from the preferences, since the settings are
// not loaded yet when the container builds the service) and follows the
// engine's selected locale from then on: selecting a locale stores its code in
// the settings and raises LanguageChanged. A stored code is used only when it
// is one of the shipped languages, so outside text never becomes part of a
// resource path.
class LocalizationService final : public ILocalizationService {
 public:
  using Deps = engine::Inject<ILogService, engine::InjectOptional<IStructureNameSource>, ISettingsService>;
  LocalizationService(std::shared_ptr<ILogService> log, std::shared_ptr<IStructureNameSource> structureNames,
                      std::shared_ptr<ISettingsService> settings);
  ~LocalizationService() override;

  std::string LanguageCode() const override { return languageCode_; }
  void SetLanguage(std::string_view code) override;
  std::string PickLocalizedVariant(const LocalizedTextPair& pair) const override;
  std::string GetText(std::string_view key, std::string_view table) override;
  std::vector<std::pair<std::string, std::string>> EnumerateTexts(std::string_view table) override;
  std::vector<std::string> GetTextList(std::string_view table) override;
  engine::Event<>& LanguageChanged() override { return languageChanged_; }

  // Blank gives the default language; otherwise trimmed and lower-cased.
  static std::string NormalizeLanguageCode(std::string_view code);
  // The application's language for the system's: Russian, Spanish, Turkish
  // and German have their own, every other language gets English.
  static std::string LanguageForSystemLanguage(engine::SystemLanguage language);
  // The shipped language a stored code names, or nothing.
  static std::optional<std::string> ShippedLanguageOf(std::string_view code);

  // How many dictionary files were read (each table and language once).
  std::size_t DictionaryLoadCount() const { return dictionaryLoads_; }

 private:
  using Dictionary = std::unordered_map<std::string, std::string>;

  void ChooseStartupLanguage();
  void OnSelectedLocaleChanged(const std::shared_ptr<engine::localization::Locale>& locale);
  std::optional<std::string> TryGetJsonText(std::string_view key, std::string_view table);
  Dictionary LoadJsonDictionaries(const std::string& table, const std::string& code);

  std::shared_ptr<ILogService> log_;
  std::shared_ptr<IStructureNameSource> structureNames_;
  std::shared_ptr<ISettingsService> settings_;
  std::map<std::string, Dictionary, std::less<>> dictionaries_;
  std::string languageCode_;
  engine::Event<> languageChanged_;
  engine::EventSubscription localeSubscription_;
  std::size_t dictionaryLoads_ = 0;
};

}  // namespace velmora
