#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/BaseField.h"
#include "engine/ui/ITextMeasurer.h"
#include "engine/ui/RichText.h"

namespace engine::ui {

// A one-line (or multi-line) text input. While focused it takes typed
// characters (Panel::ProcessTextInput), Backspace, Delete, the arrow keys
// (Shift extends the selection), Home, End, Ctrl+A (select all), Ctrl+C and
// Ctrl+X (copy and cut the selection, never from a password field), Ctrl+V
// and Shift+Insert (paste the clipboard); a middle-button press pastes the
// primary selection where it points. Return adds a line break when
// multi-line; in a one-line field it presses the submit button, when one is
// named and it is enabled and shown, as a click would. Tab (Shift+Tab)
// moves the focus to the next (previous) field of the same document, after
// the last the first; buttons are left out, since Return presses the one
// that counts. The cursor and select indexes are UTF-16 indexes of the
// value. A password field shows the mask character for every character; the
// placeholder shows while the value is empty (not while focused when
// HidePlaceholderOnFocus).
//
// Whatever enters the value (typing, pasting, code) is cut to the field:
// to its digits in a digits-only field, to its first line in a one-line
// field (control characters dropped), then to the maximum length. A
// one-line field keeps one line at any length: its measured size is that of
// its placeholder, and its text scrolls sideways to keep the caret inside
// the content box (ScrollOffset), which drawing clips it to.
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
  void SetMultiline(bool multiline);
  // Only digits are kept (a code); UXML `digits-only`.
  bool DigitsOnly() const { return digitsOnly_; }
  void SetDigitsOnly(bool digitsOnly);
  // The name of the button Return presses (the form's main button), looked
  // up in the nearest ancestor that holds one; empty for none. UXML
  // `submit-button`.
  const std::string& SubmitButtonName() const { return submitButton_; }
  void SetSubmitButtonName(std::string name) { submitButton_ = std::move(name); }
  // Most UTF-16 characters the value may have; -1 for no limit. UXML
  // `max-length`.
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
  // The clipboard's text in place of the selection (as typing; a middle
  // press pastes the primary selection instead).
  bool Paste();
  // The selection onto the clipboard; nothing from a password field.
  // Answers whether anything was copied (cut also removes it).
  bool CopySelection();
  bool CutSelection();
  // Presses the submit button as Return does: answers whether it was found
  // enabled and shown and clicked.
  bool Submit();

  // How far a one-line field's text is scrolled to the left, in panel units,
  // so that the caret stays inside the content box; 0 when the text fits and
  // for multi-line fields. Up to date for the current value, caret and
  // layout (call after the layout pass).
  float ScrollOffset();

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
  // What of a text may enter this field (before the length limit).
  std::string Admitted(std::string_view text) const;
  // What is drawn for the value's first `utf16Index` units.
  std::string DisplayedPrefix(int utf16Index) const;
  void OnPointerDown(const PointerData& pointer);
  bool FocusNextField(bool backwards);

  std::string placeholder_;
  std::string submitButton_;
  char32_t mask_ = U'*';
  int maxLength_ = -1;
  int cursor_ = 0;
  int select_ = 0;
  bool password_ = false;
  bool readOnly_ = false;
  bool multiline_ = false;
  bool hidePlaceholderOnFocus_ = false;
  bool digitsOnly_ = false;
  mutable RichText displayed_;
  mutable bool displayedValid_ = false;
  // The scroll offset and what it was worked out for.
  float scroll_ = 0.0f;
  struct ScrollKey {
    std::uint64_t revision = 0;
    int cursor = -1;
    float width = -1.0f;
    float fontSize = 0.0f;
    FontStyle fontStyle = FontStyle::Normal;
    bool password = false;
    const ITextMeasurer* measurer = nullptr;
    bool operator==(const ScrollKey&) const = default;
  } scrollKey_;
  std::uint64_t revision_ = 0;
};

}  // namespace engine::ui
