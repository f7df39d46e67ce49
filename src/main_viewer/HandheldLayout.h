#pragma once

namespace engine::ui {
class VisualElement;
}  // namespace engine::ui

namespace velmora {

class AnimatedPopup;
struct MainViewerElements;

// The main viewer's arrangement on a handheld device: the desktop chrome
// hidden, the tools in one toolbar row at the bottom (its host, row and
// spare found or created), the layers and full-view buttons floating over
// the view, and the labels button beside them in full view. The icon
// buttons it needs are found or created.
class HandheldLayout {
 public:
  // Answers whether it created a toolbar button the view has yet to bind.
  static bool Apply(engine::ui::VisualElement& root, MainViewerElements& elements, AnimatedPopup& moreMenu,
                    bool overlayMode, bool fullView);
};

}  // namespace velmora
