#pragma once

#include "engine/core/Event.h"
#include "engine/ui/VisualElement.h"

namespace engine::ui {

// The scroll bar of a scroll view: a value between a low and a high value.
// ValueChanged is raised for every change, also when the scroll view moves
// its content from code.
class Scroller : public VisualElement {
 public:
  explicit Scroller(bool vertical = true);
  std::string_view TypeName() const override { return "Scroller"; }

  bool IsVertical() const { return vertical_; }
  float LowValue() const { return low_; }
  float HighValue() const { return high_; }
  // Sets the range; the value is clamped into it (raising ValueChanged when
  // that moves it).
  void SetRange(float lowValue, float highValue);
  float Value() const { return value_; }
  void SetValue(float value);
  Event<float>& ValueChanged() { return valueChanged_; }

 private:
  bool vertical_;
  float low_ = 0.0f;
  float high_ = 0.0f;
  float value_ = 0.0f;
  Event<float> valueChanged_;
};

}  // namespace engine::ui
