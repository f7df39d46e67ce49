/*
 * Edits a UTF-8 string through UTF-16 cursor and select indexes. Edits by key, pointer and
 * clipboard end in ReplaceSelection, which builds the new value, sets it and then places the
 * caret. Admitted filters the characters and Normalize adds the length limit, so changing a
 * restriction sets the current value again to apply it. OnValueChanged drops the cached display
 * text, raises revision_ and pulls both indexes back into the text. Hit-testing and scrolling work
 * on the displayed text, and ScrollOffset keeps its last result until its key changes.
 */
#include "engine/ui/TextField.h"

#include <algorithm>
#include <limits>

#include "engine/core/Clipboard.h"
#include "engine/core/Text.h"
#include "engine/ui/Attributes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextElement.h"

namespace engine::ui {

namespace {

// The room the caret takes at the right end of a scrolled line.
constexpr float kCaretWidth = 1.0f;
// Passed as the width to measure a line without a bound. NaN equals nothing, itself included, so a
// test for it needs std::isnan.
constexpr float kNoLimit = std::numeric_limits<float>::quiet_NaN();

}  // namespace

TextField::TextField() = default;

int TextField::Length() const { return static_cast<int>(text::Utf16Length(Value())); }

void TextField::SetIsPasswordField(bool password) {
  if (password_ == password) return;
  password_ = password;
  displayedValid_ = false;
  MarkLayoutDirty();
  MarkDirtyRepaint();
}

void TextField::SetMaskChar(char32_t mask) {
  mask_ = mask ? mask : U'*';
  displayedValid_ = false;
  // The mask is not part of ScrollKey, so the revision has to move for ScrollOffset to measure the
  // new glyphs; password_ is in the key, and SetIsPasswordField needs no such step.
  ++revision_;
  MarkDirtyRepaint();
}

void TextField::SetMaxLength(int maxLength) {
  maxLength_ = maxLength < 0 ? -1 : maxLength;
  // Sets the value again so the new limit also cuts text already held. A limit of 0 is a real
  // limit and leaves the field empty.
  if (maxLength_ >= 0 && Length() > maxLength_) SetValueWithoutNotify(Value());
}

void TextField::SetMultiline(bool multiline) {
  if (multiline_ == multiline) return;
  multiline_ = multiline;
  // Turning multi-line off cuts the value to its first line, and turning it on again does not
  // bring the rest back.
  SetValueWithoutNotify(Value());
  MarkLayoutDirty();
}

void TextField::SetDigitsOnly(bool digitsOnly) {
  if (digitsOnly_ == digitsOnly) return;
  digitsOnly_ = digitsOnly;
  SetValueWithoutNotify(Value());
}

void TextField::SetPlaceholder(std::string placeholder) {
  placeholder_ = std::move(placeholder);
  MarkLayoutDirty();
  MarkDirtyRepaint();
}

bool TextField::ShowsPlaceholder() const {
  return Value().empty() && !placeholder_.empty() && !(hidePlaceholderOnFocus_ && HasFocus());
}

std::string TextField::Admitted(std::string_view text) const {
  std::string out;
  // Digits are picked from the whole text and this branch returns before the first-line cut, so
  // "12\n34" gives "1234" even in a one-line field.
  if (digitsOnly_) {
    for (auto cp : text::CodePoints(text)) {
      if (text::IsDigit(cp.value)) out.append(text.substr(cp.offset, cp.length));
    }
    return out;
  }
  if (!multiline_) {
    // The first line: line breaks before it are skipped, the rest is cut.
    std::size_t start = text.find_first_not_of("\r\n");
    if (start == std::string_view::npos) return out;
    text = text.substr(start);
    text = text.substr(0, text.find_first_of("\r\n"));
  }
  out.reserve(text.size());
  for (char c : text) {
    // Unsigned, because the bytes of a multi-byte UTF-8 character are 0x80 and up and would be
    // negative in a signed char, below 0x20.
    auto byte = static_cast<unsigned char>(c);
    // Control characters have no glyph (a carriage return before a line feed neither).
    if ((byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7F) continue;
    out += c;
  }
  return out;
}

std::string TextField::Normalize(std::string value) const {
  // Filtered before it is cut, so dropped characters do not use up the limit: with digits only and
  // a limit of 3, "a1b2c3" becomes "123"; cut first, it would end as "1".
  value = Admitted(value);
  if (maxLength_ >= 0 && static_cast<int>(text::Utf16Length(value)) > maxLength_) {
    value = std::string(text::TruncateUtf16(value, static_cast<std::size_t>(maxLength_)));
  }
  return value;
}

void TextField::OnValueChanged() {
  displayedValid_ = false;
  ++revision_;
  int length = Length();
  cursor_ = std::clamp(cursor_, 0, length);
  select_ = std::clamp(select_, 0, length);
  MarkLayoutDirty();
}

const RichText& TextField::DisplayedText() const {
  if (!displayedValid_) {
    if (password_) {
      std::string masked;
      for (auto cp : text::CodePoints(Value())) {
        (void)cp;
        text::AppendUtf8(masked, mask_);
      }
      displayed_ = RichText::Plain(masked);
    } else {
      displayed_ = RichText::Plain(Value());
    }
    displayedValid_ = true;
  }
  return displayed_;
}

void TextField::SelectRange(int cursorIndex, int selectIndex) {
  int length = Length();
  cursor_ = std::clamp(cursorIndex, 0, length);
  select_ = std::clamp(selectIndex, 0, length);
  MarkDirtyRepaint();
}

void TextField::SelectAll() { SelectRange(Length(), 0); }

void TextField::SelectNone() { SelectRange(cursor_, cursor_); }

std::string TextField::SelectedText() const {
  if (cursor_ == select_) return {};
  auto start = static_cast<std::size_t>(std::min(cursor_, select_));
  auto end = static_cast<std::size_t>(std::max(cursor_, select_));
  return text::Substring(Value(), start, end - start);
}

// Cuts only the inserted text to the limit, where Normalize alone would take characters off the
// value's end. With a limit of 5, the value "abcd" and "bc" selected, inserting "wxyz" has room
// for 3: the value becomes "awxyd" and the caret 4.
bool TextField::ReplaceSelection(std::string_view inserted) {
  const std::string& value = Value();
  auto start = static_cast<std::size_t>(std::min(cursor_, select_));
  auto end = static_cast<std::size_t>(std::max(cursor_, select_));
  std::string before = text::Substring(value, 0, start);
  std::string after = text::Substring(value, end);
  std::string insert = Admitted(inserted);
  if (maxLength_ >= 0) {
    // Held at 0 or more, since a negative room cast to size_t would lift the limit.
    auto room = static_cast<std::size_t>(std::max(0, maxLength_ - static_cast<int>(text::Utf16Length(before) +
                                                                                  text::Utf16Length(after))));
    insert = std::string(text::TruncateUtf16(insert, room));
  }
  std::string next = before + insert + after;
  int caret = static_cast<int>(text::Utf16Length(before) + text::Utf16Length(insert));
  // Compared before SetValue, which takes next away and changes the string that value refers to.
  bool changed = next != value;
  SetValue(std::move(next));
  SelectRange(caret, caret);
  return changed;
}

bool TextField::InsertText(std::string_view inserted) {
  if (readOnly_) return false;
  // A text the field takes nothing of (a letter in a code) leaves the selection.
  if (!inserted.empty() && Admitted(inserted).empty()) return false;
  return ReplaceSelection(inserted);
}

bool TextField::Paste() {
  std::string text = Clipboard::GetText();
  // An empty clipboard stops here, since InsertText with an empty text would delete the selection.
  return !text.empty() && InsertText(text);
}

bool TextField::CopySelection() {
  if (password_ || !HasSelection()) return false;
  Clipboard::SetText(SelectedText());
  return true;
}

bool TextField::CutSelection() {
  if (readOnly_ || !CopySelection()) return false;
  ReplaceSelection({});
  return true;
}

bool TextField::Submit() {
  if (submitButton_.empty()) return false;
  std::shared_ptr<Button> button;
  // Searches below the parent first and then wider, so of several buttons with this name the one
  // in the nearest enclosing subtree wins. The shared_ptr keeps the button alive if its click
  // handler takes it out of the tree.
  for (VisualElement* e = Parent(); e && !button; e = e->Parent()) button = e->Q<Button>(submitButton_);
  if (!button || !button->EnabledInHierarchy() || !button->IsDisplayedInHierarchy()) return false;
  PointerData click;
  click.clickCount = 1;
  ClickEvent event(click);
  button->SendEvent(event);
  return true;
}

bool TextField::FocusNextField(bool backwards) {
  Panel* panel = GetPanel();
  if (!panel) return false;
  // The field's own document: the branch just below the panel's root.
  VisualElement* document = this;
  while (document->Parent() && document->Parent() != &panel->VisualTree()) document = document->Parent();
  return panel->FocusNextIn(*document, backwards,
                            [](const VisualElement& e) { return dynamic_cast<const TextField*>(&e) != nullptr; });
}

std::string TextField::DisplayedPrefix(int utf16Index) const {
  std::string prefix = text::Substring(Value(), 0, static_cast<std::size_t>(std::max(0, utf16Index)));
  if (!password_) return prefix;
  std::string masked;
  for (auto cp : text::CodePoints(prefix)) {
    (void)cp;
    text::AppendUtf8(masked, mask_);
  }
  return masked;
}

float TextField::ScrollOffset() {
  if (multiline_) return 0.0f;
  TextLayoutParams params = TextElement::LayoutParamsOf(*this);
  params.whiteSpace = WhiteSpace::NoWrap;
  ITextMeasurer& measurer = TextElement::MeasurerOf(*this);
  bool empty = Value().empty() || ShowsPlaceholder();
  // Everything the offset is worked out from goes into the key; the value and the mask are covered
  // by revision_. A new input that affects the text's width must be added here, or a stale offset
  // is returned.
  ScrollKey key{revision_, empty ? 0 : cursor_, ContentRect().width, params.fontSize, params.fontStyle, password_,
                &measurer};
  if (key == scrollKey_) return scroll_;
  scrollKey_ = key;
  // The negated test also catches a NaN width. The assignment drops the old offset, so text typed
  // later starts unscrolled.
  if (empty || !(key.width > 0.0f)) return scroll_ = 0.0f;
  float textWidth = measurer.Measure(DisplayedText().PlainText(), params, kNoLimit).x;
  float caret = measurer.Measure(DisplayedPrefix(cursor_), params, kNoLimit).x;
  // With a content width of 101, room is 100. For text 250 wide, a caret at 180 moves an offset of
  // 0 to 80; back at 120 it is still in view and the offset stays 80; at 250 the offset becomes
  // 150, the most the second clamp allows. Room is never negative, which keeps the first clamp's
  // bounds in order.
  float room = std::max(0.0f, key.width - kCaretWidth);
  // As little movement as keeps the caret in view, and no room past the text's end.
  scroll_ = std::clamp(scroll_, caret - room, caret);
  scroll_ = std::clamp(scroll_, 0.0f, std::max(0.0f, textWidth - room));
  return scroll_;
}

bool TextField::DeleteBackward() {
  if (readOnly_) return false;
  if (!HasSelection()) {
    if (cursor_ == 0) return false;
    // One character back (both halves of a surrogate pair).
    std::size_t offset = text::Utf8OffsetFromUtf16Index(Value(), static_cast<std::size_t>(cursor_ - 1));
    // With "a" and a surrogate pair before a caret at 3, index 2 lies inside the pair and select_
    // becomes 1, so ReplaceSelection removes both units.
    select_ = static_cast<int>(text::Utf16IndexFromUtf8Offset(Value(), offset));
  }
  return ReplaceSelection({});
}

bool TextField::DeleteForward() {
  if (readOnly_) return false;
  if (!HasSelection()) {
    if (cursor_ >= Length()) return false;
    std::size_t offset = text::Utf8OffsetFromUtf16Index(Value(), static_cast<std::size_t>(cursor_));
    std::size_t next = offset;
    text::DecodeNext(Value(), next);
    select_ = static_cast<int>(text::Utf16IndexFromUtf8Offset(Value(), next));
    if (next >= Value().size()) select_ = Length();
  }
  return ReplaceSelection({});
}

Vector2 TextField::MeasureContent(float availableWidth, float /*availableHeight*/) {
  TextLayoutParams params = TextElement::LayoutParamsOf(*this);
  if (!multiline_) {
    // One line whatever the value holds, as wide as the placeholder.
    params.whiteSpace = WhiteSpace::NoWrap;
    // The value has no part in this size, so typing does not widen a one-line field.
    return TextElement::MeasurerOf(*this).Measure(placeholder_, params, kNoLimit);
  }
  const std::string& shown = ShowsPlaceholder() ? placeholder_ : DisplayedText().PlainText();
  return TextElement::MeasurerOf(*this).Measure(shown, params, availableWidth);
}

void TextField::OnPointerDown(const PointerData& pointer) {
  const bool middle = pointer.button == 2;
  if (pointer.button != 0 && !middle) return;
  Rect content = ContentRect();
  Vector2 local = WorldToLocal(pointer.position);
  Vector2 at{local.x - content.x, local.y - content.y};
  TextLayoutParams params = TextElement::LayoutParamsOf(*this);
  float width = content.width;
  if (!multiline_) {
    params.whiteSpace = WhiteSpace::NoWrap;
    width = kNoLimit;
    // The text is drawn shifted left by the offset: with 80 scrolled away, a press 10 into the
    // content box is at 90 in the text.
    at.x += ScrollOffset();
  }
  int index = TextElement::MeasurerOf(*this).CursorIndexAtPoint(DisplayedText().PlainText(), params, width, at);
  if (middle) {
    // The X11 way: the primary selection goes in where the pointer is.
    SelectRange(index, index);
    // In a read-only field InsertText refuses, and the press only moves the caret.
    InsertText(Clipboard::GetPrimarySelection());
    return;
  }
  SelectRange(index, (pointer.modifiers & ModifierShift) != 0 ? select_ : index);
}

void TextField::HandleEventBubbleUp(EventBase& event) {
  if (event.Target() != this) return;
  auto id = event.TypeId();
  if (id == EventTypeOf<PointerDownEvent>()) {
    OnPointerDown(*event.Pointer());
    return;
  }
  if (id == EventTypeOf<FocusInEvent>()) {
    MarkDirtyRepaint();
    return;
  }
  if (id != EventTypeOf<KeyDownEvent>() || !EnabledInHierarchy()) return;
  auto& key = static_cast<KeyDownEvent&>(event);
  bool shift = key.ShiftKey();
  auto move = [&](int index) { SelectRange(index, shift ? select_ : index); };
  // Shortcuts come as keys without a character (typed text brings one).
  if (key.ActionKey() && !key.Character()) {
    switch (key.GetKeyCode()) {
      case KeyCode::A: SelectAll(); break;
      case KeyCode::C: CopySelection(); break;
      case KeyCode::X: CutSelection(); break;
      case KeyCode::V: Paste(); break;
      default: return;
    }
    event.StopPropagation();
    return;
  }
  switch (key.GetKeyCode()) {
    case KeyCode::Backspace: DeleteBackward(); break;
    case KeyCode::Delete: DeleteForward(); break;
    case KeyCode::LeftArrow:
      // An arrow without Shift collapses a selection to its edge instead of moving by one: with 2
      // to 5 selected, Left goes to 2 and Right to 5.
      if (!shift && HasSelection()) move(std::min(cursor_, select_));
      else move(std::max(0, cursor_ - 1));
      break;
    case KeyCode::RightArrow:
      if (!shift && HasSelection()) move(std::max(cursor_, select_));
      else move(std::min(Length(), cursor_ + 1));
      break;
    case KeyCode::Home: move(0); break;
    case KeyCode::End: move(Length()); break;
    case KeyCode::Tab:
      if (!FocusNextField(shift)) return;
      break;
    case KeyCode::Insert:
      if (!shift) return;
      Paste();
      break;
    case KeyCode::Return:
    case KeyCode::KeypadEnter:
      if (multiline_) {
        InsertText("\n");
      } else if (submitButton_.empty()) {
        return;
      } else {
        // The result is ignored: once a button is named, Return is consumed even when that button
        // is missing, disabled or hidden.
        Submit();
      }
      break;
    default:
      if (key.Character() >= 0x20 && key.Character() != 0x7F && !key.ActionKey()) {
        InsertText(text::FromCodePoint(key.Character()));
      } else {
        return;
      }
      break;
  }
  event.StopPropagation();
}

bool TextField::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "value" || name == "text") {
    SetValueWithoutNotify(std::string(value));
  } else if (name == "password" || name == "is-password-field") {
    SetIsPasswordField(attributes::IsTrue(value));
  } else if (name == "mask-character") {
    auto chars = text::ToUtf32(value);
    // Only the first code point is used; an empty value goes back to the asterisk.
    SetMaskChar(chars.empty() ? U'*' : chars.front());
  } else if (name == "max-length") {
    SetMaxLength(attributes::IntOr(value, -1));
  } else if (name == "digits-only") {
    SetDigitsOnly(attributes::IsTrue(value));
  } else if (name == "submit-button") {
    SetSubmitButtonName(std::string(value));
  } else if (name == "multiline") {
    SetMultiline(attributes::IsTrue(value));
  } else if (name == "readonly" || name == "is-read-only") {
    SetIsReadOnly(attributes::IsTrue(value));
  } else if (name == "placeholder-text") {
    SetPlaceholder(std::string(value));
  } else if (name == "hide-placeholder-on-focus") {
    SetHidePlaceholderOnFocus(attributes::IsTrue(value));
  } else {
    return BaseField::SetAttribute(name, value);
  }
  return true;
}

}  // namespace engine::ui
