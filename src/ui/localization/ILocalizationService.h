#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "ui/localization/LocalizedTextPair.h"

namespace velmora {

// Every user-visible text is looked up by key through this service.
//
//   label->SetText(localization_->GetText("status.button", LocalizationNames::UiTable));
//
// A key without a translation comes back as the key itself; callers treat a
// blank text or the key as "no translation".
class ILocalizationService {
 public:
  virtual ~ILocalizationService() = default;

  // The current language code ("ru", "en", ...).
  virtual std::string LanguageCode() const = 0;
  // Asks for another language: the code is lower-cased (not trimmed); the
  // current code does nothing; a code without a locale logs a warning.
  virtual void SetLanguage(std::string_view code) = 0;
  // The Russian text in Russian, the English one otherwise, each falling back
  // to the other when blank.
  virtual std::string PickLocalizedVariant(const LocalizedTextPair& pair) const = 0;
  // The text of a key: the table's dictionary in the current language, then
  // the UI string table, then the structure names, then the key itself.
  virtual std::string GetText(std::string_view key, std::string_view table) = 0;
  // (key, text) of every entry of an engine string table in the selected
  // locale, in the table's order; nothing when the table is missing.
  virtual std::vector<std::pair<std::string, std::string>> EnumerateTexts(std::string_view table) = 0;
  // The texts of an engine string table, in entry order.
  virtual std::vector<std::string> GetTextList(std::string_view table) = 0;
  // Raised after the language changed and was stored.
  virtual engine::Event<>& LanguageChanged() = 0;
};

}  // namespace velmora
