/*
 * Holds a range, a value and a title, and marks the element for repaint in each setter; numbers
 * are stored as given and limited only when Fraction reads them, so the range and the value can be
 * set in any order.
 */
#include "engine/ui/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Attributes.h"

namespace engine::ui {

void ProgressBar::SetLowValue(float value) {
  low_ = value;
  MarkDirtyRepaint();
}

void ProgressBar::SetHighValue(float value) {
  high_ = value;
  MarkDirtyRepaint();
}

void ProgressBar::SetValue(float value) {
  value_ = value;
  MarkDirtyRepaint();
}

float ProgressBar::Fraction() const {
  if (high_ == low_ || std::isnan(value_)) return 0.0f;
  // A reversed range works too: low 100, high 0 and value 25 give 0.75.
  return std::clamp((value_ - low_) / (high_ - low_), 0.0f, 1.0f);
}

void ProgressBar::SetTitle(std::string title) {
  title_ = std::move(title);
  MarkDirtyRepaint();
}

bool ProgressBar::SetAttribute(std::string_view name, std::string_view value) {
  auto number = [&](float fallback) { return attributes::FloatOr(value, fallback); };
  if (name == "low-value") SetLowValue(number(low_));
  else if (name == "high-value") SetHighValue(number(high_));
  else if (name == "value") SetValue(number(value_));
  else if (name == "title") SetTitle(std::string(value));
  else return VisualElement::SetAttribute(name, value);
  return true;
}

}  // namespace engine::ui
