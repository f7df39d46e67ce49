#pragma once

#include "engine/ui/BaseField.h"

namespace engine::ui {

enum class SliderDirection { Horizontal, Vertical };

// A value between a low and a high value (either may be the larger). A press
// sets the value from the pointer's position along the slider and captures
// the pointer; moves keep setting it until release. Left/Right (Down/Up)
// step by a hundredth of the range.
class Slider : public BaseField<float> {
 public:
  Slider() = default;
  Slider(float lowValue, float highValue, SliderDirection direction = SliderDirection::Horizontal);
  std::string_view TypeName() const override { return "Slider"; }

  float LowValue() const { return low_; }
  void SetLowValue(float value);
  float HighValue() const { return high_; }
  void SetHighValue(float value);
  SliderDirection Direction() const { return direction_; }
  void SetDirection(SliderDirection direction) { direction_ = direction; }
  // The value's place in the range, 0..1.
  float NormalizedValue() const;

  bool SetAttribute(std::string_view name, std::string_view value) override;

 protected:
  float Normalize(float value) const override;
  void HandleEventBubbleUp(EventBase& event) override;

 private:
  void SetFromPosition(Vector2 panelPosition);

  float low_ = 0.0f;
  float high_ = 10.0f;
  SliderDirection direction_ = SliderDirection::Horizontal;
  int dragPointer_ = -1;
};

}  // namespace engine::ui
