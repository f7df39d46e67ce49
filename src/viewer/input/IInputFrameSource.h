#pragma once

#include "engine/core/Event.h"
#include "viewer/input/InputFrame.h"

namespace velmora {

// Where the viewer's per-frame input comes from: InputFrameReady is raised
// once per engine frame on the main thread, and its handlers run inside that
// call in the order they were added.
class IInputFrameSource {
 public:
  virtual ~IInputFrameSource() = default;
  virtual engine::Event<InputFrame>& InputFrameReady() = 0;
};

}  // namespace velmora
