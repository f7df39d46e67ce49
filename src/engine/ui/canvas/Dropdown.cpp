/*
 * Keeps a selected index within the option list and mirrors the chosen option's text into an
 * optional caption. SetValue clamps, refreshes the caption and only then notifies, so listeners
 * see the new state.
 */
#include "engine/ui/canvas/Dropdown.h"

#include <algorithm>

namespace engine::canvas {

// With three options, 7 becomes 2 and -4 becomes 0; an empty list is handled apart because
// std::clamp needs an upper bound of at least the lower one.
int Dropdown::Clamp(int value) const {
  return options_.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::SetOptions(std::vector<OptionData> options) {
  options_ = std::move(options);
  value_ = Clamp(value_);
}

void Dropdown::ClearOptions() {
  options_.clear();
  value_ = 0;
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& text : texts) options_.push_back({text, nullptr});
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
  options_.insert(options_.end(), options.begin(), options.end());
}

void Dropdown::SetValue(int value) {
  int next = Clamp(value);
  // Compares the clamped index, so asking for 7 with 2 already selected notifies nobody.
  if (next == value_) return;
  value_ = next;
  RefreshShownValue();
  onValueChanged_.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int value) {
  value_ = Clamp(value);
  RefreshShownValue();
}

void Dropdown::SetCaptionText(std::shared_ptr<Text> caption) {
  caption_ = std::move(caption);
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  if (!caption_) return;
  caption_->SetText(options_.empty() ? std::string() : options_[static_cast<std::size_t>(Clamp(value_))].text);
}

void Dropdown::Show() {
  if (CanOperate() && !options_.empty()) expanded_ = true;
}

}  // namespace engine::canvas
