#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Vector2.h"

namespace engine::ui {
class VisualElement;
}  // namespace engine::ui

namespace velmora {

class AnimatedPopup;

// A tap outside the viewer's more menu or layers panel closes it. The more
// menu closes on a tap that began past the frame it opened, outside the menu
// and the buttons that open it. The layers panel closes one frame after such
// a tap unless the root saw a press inside the panel on that frame (a press
// on a row reaches the root's trickle-down callback before the row).
class PopupTaps {
 public:
  // The panel point of a touch or left press that began this frame.
  static bool TapBeganThisFrame(const engine::ui::VisualElement* root, engine::Vector2& panelPoint);
  // Whether a displayed element's box holds the point.
  static bool Contains(const engine::ui::VisualElement* element, engine::Vector2 point);

  static bool TappedOutsideMoreMenu(const engine::ui::VisualElement* root, const AnimatedPopup& menu,
                                    const engine::ui::VisualElement* button,
                                    const engine::ui::VisualElement* handheldButton);

  void PressedInsideLayersPanel();
  // Runs once a frame; calls `close` when the panel is to close.
  void CheckLayersPanelTap(const engine::ui::VisualElement* root, const AnimatedPopup& panel,
                           const std::function<void()>& close);

 private:
  std::int64_t layersPressFrame_ = -1;
  std::int64_t layersPendingTapFrame_ = -1;
};

}  // namespace velmora
