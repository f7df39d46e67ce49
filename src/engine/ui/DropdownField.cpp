#include "engine/ui/DropdownField.h"

#include <algorithm>

#include "engine/core/Text.h"
#include "engine/ui/Attributes.h"

namespace engine::ui {

DropdownField::DropdownField(std::vector<std::string> choices, int index) : choices_(std::move(choices)) {
  SetIndexWithoutNotify(index);
}

void DropdownField::SetChoices(std::vector<std::string> choices) {
  choices_ = std::move(choices);
  if (pendingIndex_ >= 0) {
    int pending = pendingIndex_;
    pendingIndex_ = -1;
    SetIndexWithoutNotify(pending);
  } else {
    OnValueChanged();
  }
  MarkDirtyRepaint();
}

void DropdownField::SetIndex(int index) {
  bool valid = index >= 0 && index < static_cast<int>(choices_.size());
  SetValue(valid ? choices_[static_cast<std::size_t>(index)] : std::string());
  index_ = valid ? index : -1;
}

void DropdownField::SetIndexWithoutNotify(int index) {
  bool valid = index >= 0 && index < static_cast<int>(choices_.size());
  SetValueWithoutNotify(valid ? choices_[static_cast<std::size_t>(index)] : std::string());
  if (valid) index_ = index;
}

void DropdownField::OnValueChanged() {
  auto it = std::find(choices_.begin(), choices_.end(), Value());
  index_ = it == choices_.end() ? -1 : static_cast<int>(it - choices_.begin());
}

void DropdownField::OpenMenu() {
  if (!EnabledInHierarchy() || choices_.empty()) return;
  menuOpen_ = true;
  MarkDirtyRepaint();
}

void DropdownField::CloseMenu() {
  menuOpen_ = false;
  MarkDirtyRepaint();
}

void DropdownField::ChooseFromMenu(int index) {
  CloseMenu();
  if (index >= 0 && index < static_cast<int>(choices_.size())) SetIndex(index);
}

void DropdownField::HandleEventBubbleUp(EventBase& event) {
  auto id = event.TypeId();
  if (id == EventTypeOf<ClickEvent>()) {
    if (menuOpen_) CloseMenu();
    else OpenMenu();
  } else if (id == EventTypeOf<KeyDownEvent>() && event.Target() == this) {
    auto key = static_cast<KeyDownEvent&>(event).GetKeyCode();
    if (key == KeyCode::Escape && menuOpen_) {
      CloseMenu();
      event.StopPropagation();
    }
  } else if (id == EventTypeOf<BlurEvent>()) {
    if (menuOpen_) CloseMenu();
  }
}

bool DropdownField::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "choices") {
    SetChoices(text::Split(value, ',', text::SplitTrim));
  } else if (name == "index") {
    // The choices may come after the index in a layout file.
    int index = attributes::IntOr(value, -1);
    if (choices_.empty()) pendingIndex_ = index;
    else SetIndexWithoutNotify(index);
  } else if (name == "value") {
    SetValueWithoutNotify(std::string(value));
  } else {
    return BaseField::SetAttribute(name, value);
  }
  return true;
}

}  // namespace engine::ui
