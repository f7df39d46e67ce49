/*
 * Converts panel layout bounds into screen pixels by scaling them with the ratio of screen size to
 * root size. Both functions are stateless and read the current layout on each call, with fallbacks
 * for a layout that is not ready.
 */
#include "main_viewer/ViewerViewport.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/ui/VisualElement.h"
#include "main_viewer/InfoSheet.h"

namespace velmora {

namespace {

bool IsResolvedDisplayed(const engine::ui::VisualElement* element) {
  // Looks at the element's own display value only, which is why the cover calculation asks the
  // root, the window and the panel in turn.
  return element && element->GetComputedStyle().display != engine::ui::DisplayStyle::None;
}

}  // namespace

float ViewerViewport::BottomPanelCover(const engine::ui::VisualElement& root, const engine::ui::VisualElement* window,
                                       const engine::ui::VisualElement* bottomPanel) {
  const float screenHeight = static_cast<float>(engine::Screen::Height());
  // A null window is allowed and does not count as hidden, whereas a null bottom panel gives 0.
  if (!IsResolvedDisplayed(&root) || (window && !IsResolvedDisplayed(window))) return 0;
  if (!IsResolvedDisplayed(bottomPanel)) return 0;
  const auto rootBound = root.WorldBound();
  const auto bound = bottomPanel->WorldBound();
  float y = screenHeight;
  if (rootBound.height > 0 && rootBound.width > 0 && std::isfinite(bound.y)) {
    // With a screen 1000 high, a root 500 high at y 0 and a panel at y 300, y is 600 and the cover
    // 400 before the grab strip is taken off.
    y = screenHeight * (bound.y - rootBound.y) / rootBound.height;
  }
  float cover = std::max(0.0f, screenHeight - y);
  // Written as a negation so that NaN sizes also take this branch, since a comparison with NaN is
  // false.
  if (!(bound.width > 0 && bound.height > 0)) {
    const float resolved = bottomPanel->ResolvedHeight();
    if (std::isfinite(resolved)) cover = resolved;
  }
  return std::min(std::max(0.0f, cover - InfoSheet::kGrabStrip), kBottomShare * screenHeight);
}

float ViewerViewport::SideColumnRight(const engine::ui::VisualElement& root,
                                      const engine::ui::VisualElement* sideColumn) {
  const float screenWidth = static_cast<float>(engine::Screen::Width());
  if (root.GetPanel() && sideColumn) {
    const auto rootBound = root.WorldBound();
    const auto column = sideColumn->WorldBound();
    if (std::isfinite(rootBound.x) && std::isfinite(rootBound.width) && rootBound.width > 0 &&
        std::isfinite(column.x) && std::isfinite(column.width) && column.width > 0) {
      // With a screen 1920 wide, a root 960 wide at x 0 and a column from 0 to 300, the edge is
      // 600. The clamp keeps it at least one pixel inside the screen.
      float right = screenWidth * (column.x + column.width - rootBound.x) / rootBound.width;
      return std::clamp(right, 0.0f, std::max(0.0f, screenWidth - 1));
    }
  }
  // The fallback is limited as well: a screen 500 wide gives 499, not 620.
  return std::min(std::max(0.0f, screenWidth - 1), kSideColumnFallback);
}

}  // namespace velmora
