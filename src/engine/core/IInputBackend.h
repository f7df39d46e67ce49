#pragma once

#include <vector>

#include "engine/core/InputEvent.h"

namespace engine {

// A source of raw input: the desktop window implements it over its event
// queue. Input calls PollEvents once per frame, at the start of the frame's
// Input phase on the main thread; the backend appends what happened since the
// last call, in order.
class IInputBackend {
 public:
  virtual ~IInputBackend() = default;
  virtual void PollEvents(std::vector<InputEvent>& events) = 0;
};

}  // namespace engine
