#pragma once

namespace engine::ui {
class VisualElement;
}  // namespace engine::ui

namespace velmora {

// Where the main viewer's panels cover the 3D view, in screen pixels, so the
// camera can frame the model in what is left: the height the bottom panel
// covers in portrait, and the right edge of the side column in landscape.
class ViewerViewport {
 public:
  static constexpr float kBottomShare = 0.82f;
  static constexpr float kSideColumnFallback = 620;

  // The bottom panel's cover less the information sheet's grab strip, at
  // most kBottomShare of the screen; 0 while the root, the window or the
  // panel is hidden.
  static float BottomPanelCover(const engine::ui::VisualElement& root, const engine::ui::VisualElement* window,
                                const engine::ui::VisualElement* bottomPanel);
  // The side column's right edge; kSideColumnFallback before it has a layout.
  static float SideColumnRight(const engine::ui::VisualElement& root, const engine::ui::VisualElement* sideColumn);
};

}  // namespace velmora
