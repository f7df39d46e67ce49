/*
 * Runs the click listeners only while the button can be operated.
 */
#include "engine/ui/canvas/Button.h"

namespace engine::canvas {

bool Button::Press() {
  if (!CanOperate()) return false;
  onClick_.Invoke();
  return true;
}

}  // namespace engine::canvas
