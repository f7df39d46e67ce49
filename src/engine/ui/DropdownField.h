#pragma once

#include <string>
#include <vector>

#include "engine/ui/BaseField.h"

namespace engine::ui {

// A choice from a list of texts. The value is the chosen text and the index
// its position (-1: none); setting either keeps the other in step. A click
// opens the menu (IsMenuOpen); the front-end draws it and answers with
// ChooseFromMenu; Escape or a second click closes it.
class DropdownField : public BaseField<std::string> {
 public:
  DropdownField() = default;
  DropdownField(std::vector<std::string> choices, int index);
  std::string_view TypeName() const override { return "DropdownField"; }

  const std::vector<std::string>& Choices() const { return choices_; }
  void SetChoices(std::vector<std::string> choices);
  int Index() const { return index_; }
  // Chooses by position (with a change event); out-of-range gives -1 and an
  // empty value.
  void SetIndex(int index);
  void SetIndexWithoutNotify(int index);

  bool IsMenuOpen() const { return menuOpen_; }
  void OpenMenu();
  void CloseMenu();
  void ChooseFromMenu(int index);

  bool SetAttribute(std::string_view name, std::string_view value) override;

 protected:
  void OnValueChanged() override;
  void HandleEventBubbleUp(EventBase& event) override;

 private:
  std::vector<std::string> choices_;
  int index_ = -1;
  int pendingIndex_ = -1;
  bool menuOpen_ = false;
};

}  // namespace engine::ui
