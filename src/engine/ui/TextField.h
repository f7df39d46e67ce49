#pragma once

#include <string>

#include "engine/ui/BaseField.h"
#include "engine/ui/RichText.h"

namespace engine::ui {

// A one-line (or multi-line) text input. While focused it takes typed
// characters (Panel::ProcessTextInput), Backspace, Delete, the arrow keys
// (Shift extends the selection), Home, End and Ctrl+A; Return adds a line
// break when multi-line. The cursor and select indexes are UTF-16 indexes of
// the value. A password field shows the mask character for every character;
// the placeholder shows while the value is empty (not while focused when
// HidePlaceholderOnFocus).
class TextField : public BaseField<std::string> {
 public:
  TextField();
  explicit TextField(std::string label) : TextField() { SetLabelText(std::move(label)); }
  std::string_view TypeName() const override { return "TextField"; }

  const std::string& Text() const { return Value(); }
  void SetText(std::string text) { SetValue(std::move(text)); }

  bool IsPasswordField() const { return password_; }
  void SetIsPasswordField(bool password);
  char32_t MaskChar() const { return mask_; }
  void SetMaskChar(char32_t mask);
  bool IsReadOnly() const { return readOnly_; }
  void SetIsReadOnly(bool readOnly) { readOnly_ = readOnly; }
  bool Multiline() const { return multiline_; }
  void SetMultiline(bool multiline) { multiline_ = multiline; }
  // Most UTF-16 characters the value may have; -1 for no limit.
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int maxLength);
  const std::string& Placeholder() const { return placeholder_; }
  void SetPlaceholder(std::string placeholder);
  bool HidePlaceholderOnFocus() const { return hidePlaceholderOnFocus_; }
  void SetHidePlaceholderOnFocus(bool hide) { hidePlaceholderOnFocus_ = hide; }
  bool ShowsPlaceholder() const;

  // Caret and selection.
  int CursorIndex() const { return cursor_; }
  int SelectIndex() const { return select_; }
  void SelectRange(int cursorIndex, int selectIndex);
  void SelectAll();
  void SelectNone();
  bool HasSelection() const { return cursor_ != select_; }
  std::string SelectedText() const;

  // Editing as typing does it (nothing when read-only): the text replaces
  // the selection, respecting the maximum length; answers whether the value
  // changed.
  bool InsertText(std::string_view text);
  bool DeleteBackward();
  bool DeleteForward();

  // What is drawn: the value, masked in a password field.
  const RichText& DisplayedText() const;

  bool HasMeasure() const override { return true; }
  Vector2 MeasureContent(float availableWidth, float availableHeight) override;
  bool SetAttribute(std::string_view name, std::string_view value) override;

 protected:
  std::string Normalize(std::string value) const override;
  void OnValueChanged() override;
  void HandleEventBubbleUp(EventBase& event) override;

 private:
  bool ReplaceSelection(std::string_view text);
  int Length() const;

  std::string placeholder_;
  char32_t mask_ = U'*';
  int maxLength_ = -1;
  int cursor_ = 0;
  int select_ = 0;
  bool password_ = false;
  bool readOnly_ = false;
  bool multiline_ = false;
  bool hidePlaceholderOnFocus_ = false;
  mutable RichText displayed_;
  mutable bool displayedValid_ = false;
};

}  // namespace engine::ui
