/*
 * Looks up gallery texts with a built-in fallback and fills numbered placeholders.
 */
#include "gallery/GalleryTexts.h"

#include "engine/core/Text.h"

namespace velmora {

std::string GalleryTexts::LocalizeOrFallback(ILocalizationService* localization, std::string_view key,
                                             std::string_view fallback) {
  if (!localization) return std::string(fallback);
  std::string text = localization->GetText(key, kTable);
  if (engine::text::IsBlank(text) || text == key) return std::string(fallback);
  return text;
}

std::string GalleryTexts::Format(std::string_view format, std::initializer_list<std::string_view> arguments) {
  std::string text(format);
  int n = 0;
  for (auto argument : arguments) {
    // Arguments go in one after another, counting from 0: "{0} of {1}" with "3" and "12" becomes
    // "3 of {1}", then "3 of 12".
    text = engine::text::Replace(text, "{" + std::to_string(n++) + "}", argument);
  }
  return text;
}

}  // namespace velmora
