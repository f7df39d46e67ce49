/*
 * Sets a graphic's colour, raising the revision only when it differs.
 */
#include "engine/ui/canvas/Graphic.h"

namespace engine::canvas {

void Graphic::SetColor(Color color) {
  if (color == color_) return;
  color_ = color;
  SetAllDirty();
}

}  // namespace engine::canvas
