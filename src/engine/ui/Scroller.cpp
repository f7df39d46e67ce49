/*
 * Keeps a scroll bar's value inside its range and raises ValueChanged when the stored value moves.
 */
#include "engine/ui/Scroller.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

Scroller::Scroller(bool vertical) : vertical_(vertical) {
  AddToClassList("velmora-scroller");
  AddToClassList(vertical ? "velmora-scroller--vertical" : "velmora-scroller--horizontal");
}

void Scroller::SetRange(float lowValue, float highValue) {
  low_ = std::isfinite(lowValue) ? lowValue : 0.0f;
  // A high below the low is raised to the low, as std::clamp needs ordered bounds.
  high_ = std::isfinite(highValue) ? std::max(low_, highValue) : low_;
  SetValue(value_);
}

void Scroller::SetValue(float value) {
  float next = std::isfinite(value) ? std::clamp(value, low_, high_) : low_;
  if (next == value_) return;
  value_ = next;
  MarkDirtyRepaint();
  valueChanged_.Invoke(value_);
}

}  // namespace engine::ui
