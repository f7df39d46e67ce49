#include "account/AccountTexts.h"

#include "engine/core/Text.h"
#include "engine/ui/TextElement.h"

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

void AccountTexts::LocalizeByNames(engine::ui::VisualElement* root, ILocalizationService* localization,
                                   std::span<const std::pair<std::string_view, std::string_view>> namesAndKeys) {
  if (!root || !localization) return;
  for (const auto& [name, key] : namesAndKeys) {
    auto element = root->Q<engine::ui::TextElement>(name);
    if (!element) continue;
    std::string text = localization->GetText(key, kTable);
    if (!engine::text::IsBlank(text) && text != key) element->SetText(std::move(text));
  }
}

}  // namespace velmora
