/*
 * Clamps each axis to 0..1, keeps the old value for NaN or infinite input, and notifies only when
 * the position changed.
 */
#include "engine/ui/canvas/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace engine::canvas {

void ScrollRect::SetNormalizedPosition(Vector2 position) {
  auto clamp = [](float v, float fallback) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : fallback; };
  Vector2 next(clamp(position.x, position_.x), clamp(position.y, position_.y));
  if (next.x == position_.x && next.y == position_.y) return;
  position_ = next;
  onValueChanged_.Invoke(position_);
}

}  // namespace engine::canvas
