/*
 * Classifies a screen by its width-to-height ratio and applies the result to a document root as
 * style classes. The overloads without arguments feed the current screen size to those that take
 * one, so both follow the same limits.
 */
#include "ui/layout/ScreenShape.h"

#include "engine/core/Screen.h"
#include "engine/ui/VisualElement.h"

namespace velmora {

namespace {
// The casts come before the division to keep the fraction; callers rule out a zero height first.
float Ratio(int width, int height) { return static_cast<float>(width) / static_cast<float>(height); }
}  // namespace

bool ScreenShape::IsLandscape(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  return Ratio(width, height) >= LandscapeRatio;
}

bool ScreenShape::IsNearSquare(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  float ratio = Ratio(width, height);
  // 768 by 1024 gives 0.75 and is near square; 1080 by 1920 gives about 0.56 and is neither near
  // square nor landscape.
  return ratio >= NearSquareMinimumRatio && ratio < LandscapeRatio;
}

bool ScreenShape::IsLandscape() { return IsLandscape(engine::Screen::Width(), engine::Screen::Height()); }

bool ScreenShape::IsNearSquare() { return IsNearSquare(engine::Screen::Width(), engine::Screen::Height()); }

void ScreenShape::ApplyLayoutClasses(engine::ui::VisualElement& root, bool landscape, bool nearSquare) {
  root.EnableInClassList(LandscapeClass, landscape);
  // Portrait is simply "not landscape", so a near-square screen carries the portrait class as
  // well.
  root.EnableInClassList(PortraitClass, !landscape);
  root.EnableInClassList(NearSquareClass, nearSquare);
}

void ScreenShape::LiftFloatingElements(engine::ui::VisualElement& root) {
  for (auto& element : root.Query<engine::ui::VisualElement>({}, FloatingClass)) {
    // The query may match the root itself, which can't become its own child.
    if (element.get() == &root) continue;
    root.HierarchyAdd(element);
  }
}

}  // namespace velmora
