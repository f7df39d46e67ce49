#pragma once

#include <string>

#include "engine/ui/BaseField.h"

namespace engine::ui {

// An on/off field with a text. A click (or Space / Return while focused)
// inverts the value; the ":checked" state follows it.
class Toggle : public BaseField<bool> {
 public:
  Toggle() = default;
  explicit Toggle(std::string label) { SetLabelText(std::move(label)); }
  std::string_view TypeName() const override { return "Toggle"; }

  const std::string& Text() const { return text_; }
  void SetText(std::string text);

  bool SetAttribute(std::string_view name, std::string_view value) override;

 protected:
  void OnValueChanged() override { SetPseudoState(PseudoChecked, Value()); }
  void HandleEventBubbleUp(EventBase& event) override;

 private:
  std::string text_;
};

}  // namespace engine::ui
