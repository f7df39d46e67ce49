#pragma once

#include "engine/core/Vector2.h"

namespace engine {

// Where a finger is in its life: it touched down this frame (Began), moved
// or stayed put since the last frame, or lifted (Ended) or was taken away by
// the system (Canceled) this frame. An ended or canceled touch is reported
// for exactly one frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen in the current frame.
struct Touch {
  // Stable for the life of the touch; a new touch may reuse a freed id.
  int fingerId = 0;
  // Pixels, origin at the bottom-left of the screen.
  Vector2 position;
  // Where the touch began.
  Vector2 rawPosition;
  // Movement since the previous frame.
  Vector2 deltaPosition;
  // Seconds since the touch last changed (unscaled time).
  float deltaTime = 0.0f;
  int tapCount = 1;
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
