#pragma once

#include <string>

#include "engine/ui/VisualElement.h"

namespace engine::ui {

// A bar filled to the value's place between the low and the high value,
// with a title text.
class ProgressBar : public VisualElement {
 public:
  ProgressBar() = default;
  std::string_view TypeName() const override { return "ProgressBar"; }

  float LowValue() const { return low_; }
  void SetLowValue(float value);
  float HighValue() const { return high_; }
  void SetHighValue(float value);
  float Value() const { return value_; }
  void SetValue(float value);
  // 0..1 (0 when the range is empty).
  float Fraction() const;
  const std::string& Title() const { return title_; }
  void SetTitle(std::string title);

  bool SetAttribute(std::string_view name, std::string_view value) override;

 private:
  float low_ = 0.0f;
  float high_ = 100.0f;
  float value_ = 0.0f;
  std::string title_;
};

}  // namespace engine::ui
