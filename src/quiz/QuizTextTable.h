#pragma once

#include <string>
#include <span>
#include <string_view>

#include "engine/ui/VisualElement.h"

#include "ui/localization/ILocalizationService.h"

namespace velmora {

// The quiz's own string table and the lookup with a fallback text.
struct QuizTextTable {
  static constexpr std::string_view Name = "Quiz";
  // The key's text in the quiz table; the fallback when it is blank or the
  // key itself.
  static std::string Text(ILocalizationService* localization, std::string_view key, std::string_view fallback);
  // Whether a looked-up text counts as a translation of its key.
  static bool IsTranslated(const std::string& text, std::string_view key);

  // A fixed text of a screen: the element's name, its key and the text shown
  // when the key has no translation.
  struct StaticText {
    std::string_view element;
    std::string_view key;
    std::string_view fallback;
  };
  // Sets every listed text element under the root that exists.
  static void Apply(engine::ui::VisualElement& root, ILocalizationService* localization,
                    std::span<const StaticText> texts);
};

}  // namespace velmora
