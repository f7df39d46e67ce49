#pragma once

#include <string>
#include <vector>

#include "engine/ui/BaseField.h"

namespace engine::ui {

// A choice from a list of texts. The value is the chosen text and the index
// its position (-1: none); setting either keeps the other in step. A click
// opens the menu: one button per choice in a list laid over the document
// (classes kMenuClass and kItemClass, the chosen one also kChosenClass),
// below the field or above it when there is no room, scrolling when it is
// long. A click on a choice chooses it; a click anywhere else, Escape, a
// second click on the field, the focus moving to another element or the
// field leaving the panel closes it.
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

  static constexpr std::string_view kScrimClass = "dropdown-scrim";
  static constexpr std::string_view kMenuClass = "dropdown-menu";
  static constexpr std::string_view kItemClass = "dropdown-menu__item";
  static constexpr std::string_view kChosenClass = "dropdown-menu__item--chosen";
  // At most this many choices show at once; the rest scroll.
  static constexpr int kMaxVisibleItems = 12;

  bool IsMenuOpen() const { return menuOpen_; }
  void OpenMenu();
  void CloseMenu();
  void ChooseFromMenu(int index);
  // The open menu's list (its children are the choices' buttons); null
  // while closed.
  VisualElement* Menu() const { return menu_.get(); }

  bool SetAttribute(std::string_view name, std::string_view value) override;

 protected:
  void OnValueChanged() override;
  void HandleEventBubbleUp(EventBase& event) override;
  void OnDetached() override;

 private:
  void BuildMenu();

  std::vector<std::string> choices_;
  int index_ = -1;
  int pendingIndex_ = -1;
  bool menuOpen_ = false;
  // The click catcher over the document that holds the menu.
  std::shared_ptr<VisualElement> scrim_;
  std::shared_ptr<VisualElement> menu_;
};

}  // namespace engine::ui
