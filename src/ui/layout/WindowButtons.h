#pragma once

#include <array>
#include <string_view>

namespace engine::ui {
class VisualElement;
}

namespace velmora {

// The window's three buttons, one and the same on every screen: minimise,
// windowed or full screen, quit, in that order, with the same glyphs, names
// and classes. A layout may place the group itself (the home screen's
// header); every other screen gets it in its top-right corner.
class WindowButtons {
 public:
  static constexpr std::string_view GroupName = "window-buttons";
  static constexpr std::string_view MinimizeName = "window-minimize";
  static constexpr std::string_view ToggleName = "window-toggle";
  static constexpr std::string_view QuitName = "window-quit";
  static constexpr std::string_view GroupClass = "window-buttons";
  // The group placed by Install: in the screen's top-right corner.
  static constexpr std::string_view CornerClass = "window-buttons--corner";
  // A layout's element that the installed group goes into (the top-right
  // corner of that element), so that the layout's own sheet gives the
  // buttons its look (the dark stories); without one, the document root.
  static constexpr std::string_view HostClass = "window-buttons-host";
  static constexpr std::string_view ButtonClass = "window-button";
  static constexpr std::string_view QuitClass = "window-button--quit";

  struct Button {
    std::string_view name;
    std::string_view glyph;
  };
  static constexpr std::array<Button, 3> Buttons = {{{MinimizeName, "–"}, {ToggleName, "□"}, {QuitName, "×"}}};

  // Gives a screen's document root the group when its layout has none:
  // the buttons act on the window themselves. A layout's own group is left
  // to its view, which forwards the clicks to its presenter.
  static void Install(engine::ui::VisualElement& root);
};

}  // namespace velmora
