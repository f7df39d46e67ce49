#pragma once

#include "viewer/input/InputFrame.h"

namespace velmora {

// One gesture of the tutorial: it becomes current with Enter, consumes the
// input frame of every frame while current and is complete once enough
// movement was made.
class ITutorialStep {
 public:
  virtual ~ITutorialStep() = default;
  virtual void Enter() = 0;
  virtual void HandleInput(const InputFrame& frame) = 0;
  virtual bool IsComplete() const = 0;
};

}  // namespace velmora
