#pragma once

#include "engine/core/KeyCode.h"
#include "engine/core/Vector2.h"

namespace engine {

// One raw input happening, as a device backend (the desktop window) or a test
// reports it. Positions are in pixels with the origin at the bottom-left of
// the screen, as the engine's screen coordinates are.
struct InputEvent {
  enum class Kind { PointerMove, MouseButton, Scroll, Key, TouchBegin, TouchMove, TouchEnd, TouchCancel };

  Kind kind = Kind::PointerMove;
  // MouseButton and Key: pressed (true) or released (false).
  bool pressed = false;
  // MouseButton: 0 left, 1 right, 2 middle, up to 6.
  int button = 0;
  KeyCode key = KeyCode::None;
  // Touches.
  int fingerId = 0;
  // PointerMove and touches: the new position.
  Vector2 position;
  // Scroll: wheel notches; y > 0 turns the wheel away from the user.
  Vector2 scroll;

  static InputEvent PointerMoved(Vector2 position) {
    InputEvent e;
    e.kind = Kind::PointerMove;
    e.position = position;
    return e;
  }
  static InputEvent MouseButtonChanged(int button, bool pressed) {
    InputEvent e;
    e.kind = Kind::MouseButton;
    e.button = button;
    e.pressed = pressed;
    return e;
  }
  static InputEvent Scrolled(Vector2 notches) {
    InputEvent e;
    e.kind = Kind::Scroll;
    e.scroll = notches;
    return e;
  }
  static InputEvent KeyChanged(KeyCode key, bool pressed) {
    InputEvent e;
    e.kind = Kind::Key;
    e.key = key;
    e.pressed = pressed;
    return e;
  }
  static InputEvent TouchChanged(Kind kind, int fingerId, Vector2 position) {
    InputEvent e;
    e.kind = kind;
    e.fingerId = fingerId;
    e.position = position;
    return e;
  }
};

}  // namespace engine
