/*
 * Looks a shell text up by key and falls back to its built-in texts.
 */
#include "ui/localization/BuiltInText.h"

#include "engine/core/Text.h"
#include "ui/localization/LocalizationNames.h"

namespace velmora {

std::string BuiltInText::Resolve(ILocalizationService* localization) const {
  if (!localization) return std::string(english);
  std::string text = localization->GetText(key, LocalizationNames::UiTable);
  if (!engine::text::IsBlank(text) && text != key) return text;
  // Spanish, Turkish and German also get the English text here.
  return std::string(localization->LanguageCode() == LocalizationNames::Russian ? russian : english);
}

}  // namespace velmora
