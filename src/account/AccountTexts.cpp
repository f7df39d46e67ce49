/*
 * Looks account texts up in one string table, either once as a string or as a binding on named
 * elements, and accepts a null service throughout.
 */
#include "account/AccountTexts.h"

#include "engine/core/Text.h"
#include "engine/ui/TextElement.h"
#include "ui/localization/TextLocalizer.h"

namespace velmora {

std::string AccountTexts::LocalizeOr(ILocalizationService* localization, std::string_view key,
                                     std::string_view fallback) {
  if (!localization) return std::string(fallback);
  std::string text = localization->GetText(key, kTable);
  // A key that comes back unchanged counts as untranslated: "account.prompt.text" answered with
  // "account.prompt.text" gives the fallback.
  if (engine::text::IsBlank(text) || text == key) return std::string(fallback);
  return text;
}

std::string AccountTexts::Text(ILocalizationService* localization, std::string_view key) {
  return localization ? localization->GetText(key, kTable) : std::string();
}

void AccountTexts::LocalizeByNames(engine::ui::VisualElement* root, ILocalizationService* localization,
                                   std::span<const std::pair<std::string_view, std::string_view>> namesAndKeys) {
  if (!root || !localization) return;
  // Bound, so that the views' language-change pass translates them again.
  for (const auto& [name, key] : namesAndKeys) {
    // A name without a text element under the root is passed over, and the remaining pairs are
    // still bound.
    if (auto element = root->Q<engine::ui::TextElement>(name)) TextLocalizer::BindText(element.get(), localization, key, kTable);
  }
}

}  // namespace velmora
