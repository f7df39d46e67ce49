#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/localization/ILocalizationService.h"

namespace engine::ui {
class TextElement;
class VisualElement;
}  // namespace engine::ui

namespace velmora {

// Fills the texts of a UI tree in the current language. A text element is
// bound to a key the first time it is localized: its layout text either names
// the key ("@status.button") or is found in the text-key map (authored text ->
// key). The binding is kept per element (and dies with it), so later passes
// after a language change translate again from the key although the element
// then shows a translation. Elements whose text is neither are left alone.
class TextLocalizer {
 public:
  static void LocalizeTree(engine::ui::VisualElement* root, ILocalizationService* localization);

  // The element shows the key's text of the UI table; when there is no
  // localization or the key has no translation, the fallback (the element's
  // current text when none is given).
  static void SetLocalizedText(engine::ui::TextElement* element, ILocalizationService* localization,
                               std::string_view key, std::optional<std::string> fallback = std::nullopt);
  // The key's text of the UI table, or the fallback when there is none.
  static std::string GetUiText(ILocalizationService* localization, std::string_view key,
                               std::string_view fallback = {});
  // Each named text element under the root gets its key's text (or keeps its
  // own when the key has no translation).
  static void LocalizeByNames(engine::ui::VisualElement* root, ILocalizationService* localization,
                              const std::vector<std::pair<std::string, std::string>>& namesAndKeys);
  // The same for the first label under the root.
  static void SetFirstText(engine::ui::VisualElement* root, ILocalizationService* localization, std::string_view key,
                           std::optional<std::string> fallback = std::nullopt);

  // Binds the element to a key of a table and shows the key's text (its own
  // text when the key has no translation); every later LocalizeTree pass
  // over it (a language change) translates it again from that key.
  static void BindText(engine::ui::TextElement* element, ILocalizationService* localization, std::string_view key,
                       std::string_view table);

  // The key an element is bound to, or empty (tests, diagnostics).
  static std::string BoundKey(const engine::ui::TextElement* element);
};

}  // namespace velmora
