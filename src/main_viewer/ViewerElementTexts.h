#pragma once

#include <string>
#include <string_view>

namespace engine::ui {
class TextElement;
class VisualElement;
}  // namespace engine::ui

namespace velmora {

class ILocalizationService;
class LayerToggleRows;

// The texts the main viewer sets on its own elements from the viewer table:
// the search hint, the done button and window title, and the menu and layer
// rows (their first letter capitalised). A key without a translation leaves
// the layout's text.
class ViewerElementTexts {
 public:
  static void Apply(engine::ui::VisualElement& root, const LayerToggleRows& layerRows,
                    engine::ui::TextElement* searchHint, ILocalizationService& localization);
  // The text with its first letter in capitals (any script).
  static std::string CapitalizeFirst(std::string_view text);
};

}  // namespace velmora
