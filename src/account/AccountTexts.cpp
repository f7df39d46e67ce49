#include "account/AccountTexts.h"

#include "engine/core/Text.h"

namespace velmora {

std::string AccountTexts::LocalizeOr(ILocalizationService* localization, std::string_view key,
                                     std::string_view fallback) {
  if (!localization) return std::string(fallback);
  std::string text = localization->GetText(key, kTable);
  if (engine::text::IsBlank(text) || text == key) return std::string(fallback);
  return text;
}

std::string AccountTexts::Text(ILocalizationService* localization, std::string_view key) {
  return localization ? localization->GetText(key, kTable) : std::string();
}

}  // namespace velmora
