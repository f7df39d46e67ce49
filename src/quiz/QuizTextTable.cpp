/*
 * Reads the quiz's string table and fills named text elements from it, so a missing service or an
 * untranslated key still shows the caller's fallback text.
 */
#include "quiz/QuizTextTable.h"

#include "engine/core/Text.h"
#include "engine/ui/TextElement.h"

namespace velmora {

bool QuizTextTable::IsTranslated(const std::string& text, std::string_view key) {
  // Only the looked-up text is trimmed, so a lookup that echoes its key with blanks around it
  // still counts as untranslated.
  return !engine::text::IsBlank(text) && engine::text::Trim(text) != key;
}

std::string QuizTextTable::Text(ILocalizationService* localization, std::string_view key, std::string_view fallback) {
  if (!localization) return std::string(fallback);
  std::string text = localization->GetText(key, Name);
  return IsTranslated(text, key) ? text : std::string(fallback);
}

void QuizTextTable::Apply(engine::ui::VisualElement& root, ILocalizationService* localization,
                          std::span<const StaticText> texts) {
  for (const auto& text : texts) {
    if (auto element = root.Q<engine::ui::TextElement>(text.element)) {
      element->SetText(Text(localization, text.key, text.fallback));
    }
  }
}

}  // namespace velmora
