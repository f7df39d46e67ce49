#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/IInputBackend.h"
#include "engine/core/InputEvent.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Touch.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

// The engine's input manager: mouse, keyboard, touches and named axes, read
// by components during the frame.
//
// Raw events (from the backend and from QueueEvent) are applied once per
// frame, in the runtime's Input phase, so that a state read anywhere in one
// frame is the same and a "down" or "up" lasts exactly one frame. When one
// key, button or finger changes twice within one frame's events (a press and
// its release arrive together), the second change and everything after it
// wait for the next frame: every press and every release is seen once.
//
// Axes (GetAxis / GetAxisRaw):
//   "Mouse X", "Mouse Y"   pointer movement of this frame in pixels x 0.1
//                          (raw and smoothed are the same)
//   "Mouse ScrollWheel"    wheel notches of this frame (y) x 0.1
//   "Horizontal"           right arrow or D: +1, left arrow or A: -1
//   "Vertical"             up arrow or W: +1, down arrow or S: -1
// The two key axes are smoothed: they move towards their raw value at 3 units
// per second, fall back to 0 at 3 units per second once released, snap to 0
// first when the opposite key is pressed, and read 0 below 0.001 (unscaled
// time). An unknown axis name reads 0 and is reported once as an error.
//
// State belongs to the current runtime: a new runtime starts with nothing
// held, no queued events and no pointer-over-UI query. The backend is a
// device and stays across runtimes. Main thread only.
class Input {
 public:
  // --- mouse ---
  // Button 0 left, 1 right, 2 middle. Held / went down / went up this frame.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Pixels, origin bottom-left; z is 0.
  static Vector3 MousePosition();
  // Wheel notches of this frame (y > 0 away from the user).
  static Vector2 MouseScrollDelta();
  // Pointer movement of this frame in pixels.
  static Vector2 MouseDelta();

  // --- keyboard (mouse buttons also answer as Mouse0 .. Mouse6) ---
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // Some key or mouse button is held / went down this frame.
  static bool AnyKey();
  static bool AnyKeyDown();

  // --- axes ---
  static float GetAxis(std::string_view axisName);
  static float GetAxisRaw(std::string_view axisName);

  // --- touches ---
  static int TouchCount();
  // 0 <= index < TouchCount(); otherwise std::out_of_range.
  static Touch GetTouch(int index);

  // --- pointer over user interface ---
  // The UI layer registers the query that tells whether a screen position
  // lies over one of its elements; without one the pointer is never over UI.
  static void SetPointerOverUiQuery(std::function<bool(Vector2 screenPosition)> query);
  static bool IsPointerOverUi();
  static bool IsPointerOverUi(Vector2 screenPosition);

  // --- feeding ---
  // The device backend polled at every Input phase (null: none). Input hooks
  // a runtime's Input phase the first time any Input function runs under
  // that runtime; a backend set before the runtime existed is polled from
  // then on (set it, or read any input, once the runtime is up).
  static void SetBackend(std::shared_ptr<IInputBackend> backend);
  // Queues an event for the next Input phase (tests, synthetic input).
  static void QueueEvent(const InputEvent& event);
  // Forgets every held key, button and touch and every queued event (as a
  // new runtime does).
  static void Reset();
};

}  // namespace engine
