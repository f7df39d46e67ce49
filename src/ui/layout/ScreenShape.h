#pragma once

#include <string_view>

namespace engine::ui {
class VisualElement;
}

namespace velmora {

// The shape of the screen and the layout classes that follow from it. A
// screen is laid out for the shape it was created in (the classes stay on its
// document root for its whole life); the navigation rebuilds a screen whose
// shape no longer matches when it becomes the top screen again.
class ScreenShape {
 public:
  static constexpr std::string_view LandscapeClass = "layout-landscape";
  static constexpr std::string_view PortraitClass = "layout-portrait";
  static constexpr std::string_view NearSquareClass = "layout-near-square";
  // Elements that float above the layout on near-square screens: the screen
  // factory lifts them to the document root there.
  static constexpr std::string_view FloatingClass = "layout-floating";
  // The element that holds a screen's content.
  static constexpr std::string_view ContentRootClass = "content-root";

  static constexpr float LandscapeRatio = 1.15f;
  static constexpr float NearSquareMinimumRatio = 0.6f;

  // Width / height of at least 1.15; false when a side is 0 or less.
  static bool IsLandscape(int width, int height);
  // 0.6 <= width / height < 1.15; false when a side is 0 or less.
  static bool IsNearSquare(int width, int height);
  // The same for the current screen size.
  static bool IsLandscape();
  static bool IsNearSquare();

  // Puts the landscape or the portrait class on the root, and the
  // near-square class when asked; removes the others.
  static void ApplyLayoutClasses(engine::ui::VisualElement& root, bool landscape, bool nearSquare);
  // Moves every element with the floating class to the end of the root's
  // children (so it draws above the rest).
  static void LiftFloatingElements(engine::ui::VisualElement& root);
};

}  // namespace velmora
