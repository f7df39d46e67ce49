#pragma once

#include "engine/ui/TextElement.h"
#include "engine/ui/TextSelection.h"

namespace engine::ui {

// A text. When its selection is selectable, a pointer drag selects a part of
// the text (cursor and select index in the plain text).
class Label : public TextElement {
 public:
  Label() : selection_(*this) {}
  explicit Label(std::string text) : TextElement(std::move(text)), selection_(*this) {}
  std::string_view TypeName() const override { return "Label"; }

  TextSelection& Selection() { return selection_; }
  const TextSelection& Selection() const { return selection_; }

  bool SetAttribute(std::string_view name, std::string_view value) override;

 protected:
  void HandleEventBubbleUp(EventBase& event) override;
  void OnTextChanged() override { selection_.Clamp(); }

 private:
  TextSelection selection_;
  int selectingPointer_ = -1;
};

}  // namespace engine::ui
