#pragma once

#include "engine/ui/canvas/ListenerEvent.h"
#include "engine/ui/canvas/Selectable.h"

namespace engine::canvas {

// A canvas button: OnClick's listeners run when it is pressed while it can
// be operated.
class Button : public Selectable {
 public:
  ListenerEvent<>& OnClick() { return onClick_; }
  // A click (the pointer or the submit key); answers whether it was handled.
  bool Press();

 private:
  ListenerEvent<> onClick_;
};

}  // namespace engine::canvas
