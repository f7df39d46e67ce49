#pragma once

namespace engine::ui {
class VisualElement;
}

namespace velmora {

// Shows or hides an element through its inline display (a missing element
// is skipped), for the screens of this folder.
struct ElementDisplay {
  static void Show(engine::ui::VisualElement* element, bool shown);
  static bool IsShown(const engine::ui::VisualElement* element);
};

}  // namespace velmora
