/*
 * Maps pointer positions and arrow keys to a value between two ends, which may be in either order.
 * A press starts a drag by recording and capturing its pointer, and later moves count only for
 * that pointer until it is released or cancelled.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Text.h"
#include "engine/ui/Attributes.h"

namespace engine::ui {

Slider::Slider(float lowValue, float highValue, SliderDirection direction)
    : low_(lowValue), high_(highValue), direction_(direction) {
  value_ = Normalize(value_);
}

void Slider::SetLowValue(float value) {
  low_ = value;
  SetValueWithoutNotify(Value());
}

void Slider::SetHighValue(float value) {
  high_ = value;
  SetValueWithoutNotify(Value());
}

// The bounds are sorted first because low may exceed high, and std::clamp requires ordered bounds.
// NaN becomes the smaller end.
float Slider::Normalize(float value) const {
  if (std::isnan(value)) return std::min(low_, high_);
  return std::clamp(value, std::min(low_, high_), std::max(low_, high_));
}

// Equal ends would divide by zero, so they give 0. A reversed range still runs from low to high:
// low 10, high 0 and value 3 give -7 / -10 = 0.7.
float Slider::NormalizedValue() const { return high_ == low_ ? 0.0f : (Value() - low_) / (high_ - low_); }

void Slider::SetFromPosition(Vector2 panelPosition) {
  Rect bounds = WorldBound();
  float t = 0.0f;
  if (direction_ == SliderDirection::Horizontal) {
    // Written as a negation so that a NaN width returns here too, as well as zero.
    if (!(bounds.width > 0)) return;
    t = (panelPosition.x - bounds.x) / bounds.width;
  } else {
    if (!(bounds.height > 0)) return;
    t = (panelPosition.y - bounds.y) / bounds.height;
  }
  // A captured pointer can lie beyond the slider's ends, hence the clamp. With x 100 and width
  // 200, a press at 250 gives 0.75, or 7.5 on a range of 0 to 10.
  t = std::clamp(t, 0.0f, 1.0f);
  SetValue(low_ + (high_ - low_) * t);
}

void Slider::HandleEventBubbleUp(EventBase& event) {
  if (!EnabledInHierarchy()) return;
  auto id = event.TypeId();
  const PointerData* pointer = event.Pointer();
  if (id == EventTypeOf<PointerDownEvent>()) {
    if (pointer->button != 0) return;
    dragPointer_ = pointer->pointerId;
    CapturePointer(pointer->pointerId);
    SetFromPosition(pointer->position);
    event.StopPropagation();
  } else if (id == EventTypeOf<PointerMoveEvent>()) {
    if (pointer->pointerId != dragPointer_) return;
    SetFromPosition(pointer->position);
    event.StopPropagation();
  } else if (id == EventTypeOf<PointerUpEvent>() || id == EventTypeOf<PointerCancelEvent>()) {
    if (pointer->pointerId != dragPointer_) return;
    dragPointer_ = -1;
    ReleasePointer(pointer->pointerId);
    event.StopPropagation();
  } else if (id == EventTypeOf<KeyDownEvent>() && event.Target() == this) {
    // The step keeps the sign of the range, so Right or Down moves towards the high value even
    // when that is the smaller number. A range of 0 to 10 steps by 0.1.
    float step = (high_ - low_) / 100.0f;
    auto key = static_cast<KeyDownEvent&>(event).GetKeyCode();
    bool horizontal = direction_ == SliderDirection::Horizontal;
    if (key == (horizontal ? KeyCode::RightArrow : KeyCode::DownArrow)) SetValue(Value() + step);
    else if (key == (horizontal ? KeyCode::LeftArrow : KeyCode::UpArrow)) SetValue(Value() - step);
    else return;
    event.StopPropagation();
  }
}

bool Slider::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "low-value") {
    SetLowValue(attributes::FloatOr(value, low_));
  } else if (name == "high-value") {
    SetHighValue(attributes::FloatOr(value, high_));
  } else if (name == "value") {
    SetValueWithoutNotify(attributes::FloatOr(value, Value()));
  } else if (name == "direction") {
    SetDirection(text::EqualsIgnoreCase(text::TrimView(value), "vertical") ? SliderDirection::Vertical
                                                                           : SliderDirection::Horizontal);
  } else {
    return BaseField::SetAttribute(name, value);
  }
  return true;
}

}  // namespace engine::ui
