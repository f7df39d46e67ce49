#pragma once

#include "viewer/input/InputFrame.h"

namespace velmora {

// A component of the viewer scene that acts on every input frame (the tap
// picker, the double-click detector). It subscribes itself to the input
// frame source while enabled; the operation is also how a caller hands it a
// frame directly.
class IInputFrameHandler {
 public:
  virtual ~IInputFrameHandler() = default;
  virtual void OnInputFrame(InputFrame frame) = 0;
};

}  // namespace velmora
