#pragma once

#include "engine/core/KeyCode.h"
#include "engine/core/Vector2.h"

namespace engine {

// Synthetic input for tests and scripted runs. Every call queues events that
// the next frame's Input phase applies (see Input): run a frame to see them.
//
//   InputSimulator::MoveMouse({100, 200});
//   InputSimulator::PressMouse(0);
//   Frames(1);   // GetMouseButtonDown(0) in this frame only
//   InputSimulator::ReleaseMouse(0);
//   Frames(1);   // GetMouseButtonUp(0)
class InputSimulator {
 public:
  static void MoveMouse(Vector2 position);
  static void PressMouse(int button, Vector2 position);
  static void PressMouse(int button);
  static void ReleaseMouse(int button, Vector2 position);
  static void ReleaseMouse(int button);
  // Press and release at a position; the release lands in the frame after the
  // press.
  static void Click(int button, Vector2 position);
  static void Scroll(float notches);
  static void PressKey(KeyCode key);
  static void ReleaseKey(KeyCode key);
  static void BeginTouch(int fingerId, Vector2 position);
  static void MoveTouch(int fingerId, Vector2 position);
  static void EndTouch(int fingerId);
  static void CancelTouch(int fingerId);
};

}  // namespace engine
