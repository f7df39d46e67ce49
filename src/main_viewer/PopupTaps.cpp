/*
 * Detects taps by polling input and decides whether they should close a popup. The more menu gets
 * its answer in the same frame from box tests, while the layers panel's tap is stored as a frame
 * number and settled by a later CheckLayersPanelTap call. That delay lets PressedInsideLayersPanel
 * mark the same frame, whichever of the two calls comes first.
 */
#include "main_viewer/PopupTaps.h"

#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Panel.h"
#include "engine/ui/VisualElement.h"
#include "main_viewer/AnimatedPopup.h"

namespace velmora {

using engine::Vector2;

bool PopupTaps::TapBeganThisFrame(const engine::ui::VisualElement* root, Vector2& panelPoint) {
  Vector2 screen;
  bool found = false;
  const int touches = engine::Input::TouchCount();
  // Touches take precedence: while a finger is down the mouse isn't read, so a held touch that
  // began earlier yields no tap.
  if (touches > 0) {
    for (int i = 0; i < touches; ++i) {
      auto touch = engine::Input::GetTouch(i);
      if (touch.phase == engine::TouchPhase::Began) {
        screen = touch.position;
        found = true;
        break;
      }
    }
  } else if (engine::Input::GetMouseButtonDown(0)) {
    auto mouse = engine::Input::MousePosition();
    screen = Vector2(mouse.x, mouse.y);
    found = true;
  }
  if (!found) return false;
  if (root && root->GetPanel()) {
    panelPoint = root->GetPanel()->ScreenToPanel(screen);
  } else {
    // Without a panel to convert the point, y is flipped by hand: on a screen 1000 high, y 900
    // becomes 100.
    panelPoint = Vector2(screen.x, static_cast<float>(engine::Screen::Height()) - screen.y);
  }
  return true;
}

bool PopupTaps::Contains(const engine::ui::VisualElement* element, Vector2 point) {
  if (!element || !AnimatedPopup::IsInlineDisplayed(element) ||
      element->GetComputedStyle().display == engine::ui::DisplayStyle::None) {
    return false;
  }
  const auto bound = element->WorldBound();
  // The far edges are excluded: a box at x 10 with width 20 holds 10 but not 30, so adjoining
  // boxes never both claim a point.
  return point.x >= bound.x && point.x < bound.x + bound.width && point.y >= bound.y && point.y < bound.y + bound.height;
}

bool PopupTaps::TappedOutsideMoreMenu(const engine::ui::VisualElement* root, const AnimatedPopup& menu,
                                      const engine::ui::VisualElement* button,
                                      const engine::ui::VisualElement* handheldButton) {
  // Skipping the opening frame keeps the tap that opened the menu from closing it at once.
  if (!menu.IsShown() || engine::Time::FrameCount() <= menu.OpenedFrame()) return false;
  Vector2 point;
  if (!TapBeganThisFrame(root, point)) return false;
  return !Contains(menu.Element().get(), point) && !Contains(button, point) && !Contains(handheldButton, point);
}

void PopupTaps::PressedInsideLayersPanel() { layersPressFrame_ = engine::Time::FrameCount(); }

void PopupTaps::CheckLayersPanelTap(const engine::ui::VisualElement* root, const AnimatedPopup& panel,
                                    const std::function<void()>& close) {
  const auto frame = engine::Time::FrameCount();
  // A tap stored on frame 100 is settled on 101 or later, and closes the panel unless the last
  // inside press was also on frame 100. It is reset to -1, meaning none, before close runs.
  if (layersPendingTapFrame_ >= 0 && layersPendingTapFrame_ < frame) {
    const auto pending = layersPendingTapFrame_;
    layersPendingTapFrame_ = -1;
    if (panel.IsShown() && pending != layersPressFrame_) close();
  }
  if (!panel.IsShown()) {
    // Drops a waiting tap so that it can't close the panel after it is reopened.
    layersPendingTapFrame_ = -1;
    return;
  }
  Vector2 point;
  if (frame > panel.OpenedFrame() && TapBeganThisFrame(root, point)) layersPendingTapFrame_ = frame;
}

}  // namespace velmora
