#pragma once

#include <SDL2/SDL.h>

#include <map>
#include <memory>

#include "engine/core/Vector2.h"

namespace engine {

class SdlWindow;

namespace ui {
class Panel;
class PanelSettings;
}  // namespace ui

// Routes SDL's pointer, wheel, key and text events to the UI panels, so that
// buttons, fields, toggles and scroll views work: a press goes to the
// topmost panel with an element under the pointer (pressing elsewhere takes
// the keyboard focus away), its release to the panel that got the press,
// moves to every panel (hover and captured drags), the wheel to the panel
// under the pointer, keys and typed text to the panel whose element has the
// focus (Tab to the topmost panel when none has); a held Return counts
// once, other held keys repeat, and the text a key brings while Control or
// Command is held is not typed (a shortcut). Touches are pointers 1 and up;
// the mouse events SDL makes up from touches are left out. The engine's
// input gets every event as well; the 3D view asks the panels whether the
// pointer is over an element before it takes a click.
class UiEventRouter {
 public:
  explicit UiEventRouter(std::shared_ptr<SdlWindow> window) : window_(std::move(window)) {}

  void Handle(const SDL_Event& event);

 private:
  void Pointer(int pointerId, Vector2 screen, int button, bool down, bool up, bool touch);
  void Key(const SDL_KeyboardEvent& key);
  static ui::Panel* PanelUnder(Vector2 screen);
  static ui::Panel* FocusedPanel();

  std::shared_ptr<SdlWindow> window_;
  unsigned buttons_ = 0;
  std::map<int, const ui::PanelSettings*> pressed_;
  std::map<int, Vector2> last_;
  std::map<SDL_FingerID, int> fingers_;
  // The last key went down with Control or Command: its text is dropped.
  bool shortcutDown_ = false;
};

}  // namespace engine
