#include "engine/ui/TextField.h"

#include <algorithm>

#include "engine/core/Text.h"
#include "engine/ui/Attributes.h"
#include "engine/ui/TextElement.h"

namespace engine::ui {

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
  MarkDirtyRepaint();
}

void TextField::SetMaxLength(int maxLength) {
  maxLength_ = maxLength < 0 ? -1 : maxLength;
  if (maxLength_ >= 0 && Length() > maxLength_) SetValueWithoutNotify(Value());
}

void TextField::SetPlaceholder(std::string placeholder) {
  placeholder_ = std::move(placeholder);
  MarkLayoutDirty();
  MarkDirtyRepaint();
}

bool TextField::ShowsPlaceholder() const {
  return Value().empty() && !placeholder_.empty() && !(hidePlaceholderOnFocus_ && HasFocus());
}

std::string TextField::Normalize(std::string value) const {
  if (!multiline_) {
    std::erase(value, '\n');
    std::erase(value, '\r');
  }
  if (maxLength_ >= 0 && static_cast<int>(text::Utf16Length(value)) > maxLength_) {
    value = std::string(text::TruncateUtf16(value, static_cast<std::size_t>(maxLength_)));
  }
  return value;
}

void TextField::OnValueChanged() {
  displayedValid_ = false;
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

bool TextField::ReplaceSelection(std::string_view inserted) {
  const std::string& value = Value();
  auto start = static_cast<std::size_t>(std::min(cursor_, select_));
  auto end = static_cast<std::size_t>(std::max(cursor_, select_));
  std::string before = text::Substring(value, 0, start);
  std::string after = text::Substring(value, end);
  std::string insert(inserted);
  if (!multiline_) {
    std::erase(insert, '\n');
    std::erase(insert, '\r');
  }
  if (maxLength_ >= 0) {
    auto room = static_cast<std::size_t>(std::max(0, maxLength_ - static_cast<int>(text::Utf16Length(before) +
                                                                                  text::Utf16Length(after))));
    insert = std::string(text::TruncateUtf16(insert, room));
  }
  std::string next = before + insert + after;
  int caret = static_cast<int>(text::Utf16Length(before) + text::Utf16Length(insert));
  bool changed = next != value;
  SetValue(std::move(next));
  SelectRange(caret, caret);
  return changed;
}

bool TextField::InsertText(std::string_view inserted) {
  if (readOnly_) return false;
  return ReplaceSelection(inserted);
}

bool TextField::DeleteBackward() {
  if (readOnly_) return false;
  if (!HasSelection()) {
    if (cursor_ == 0) return false;
    // One character back (both halves of a surrogate pair).
    std::size_t offset = text::Utf8OffsetFromUtf16Index(Value(), static_cast<std::size_t>(cursor_ - 1));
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
  const std::string& shown = ShowsPlaceholder() ? placeholder_ : DisplayedText().PlainText();
  return TextElement::MeasurerOf(*this).Measure(shown, TextElement::LayoutParamsOf(*this),
                                                multiline_ ? availableWidth : std::numeric_limits<float>::quiet_NaN());
}

void TextField::HandleEventBubbleUp(EventBase& event) {
  if (event.Target() != this) return;
  auto id = event.TypeId();
  if (id == EventTypeOf<PointerDownEvent>()) {
    const PointerData& pointer = *event.Pointer();
    if (pointer.button != 0) return;
    Rect content = ContentRect();
    Vector2 local = WorldToLocal(pointer.position);
    int index = TextElement::MeasurerOf(*this).CursorIndexAtPoint(
        DisplayedText().PlainText(), TextElement::LayoutParamsOf(*this), content.width,
        {local.x - content.x, local.y - content.y});
    SelectRange(index, (pointer.modifiers & ModifierShift) != 0 ? select_ : index);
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
  switch (key.GetKeyCode()) {
    case KeyCode::Backspace: DeleteBackward(); break;
    case KeyCode::Delete: DeleteForward(); break;
    case KeyCode::LeftArrow:
      if (!shift && HasSelection()) move(std::min(cursor_, select_));
      else move(std::max(0, cursor_ - 1));
      break;
    case KeyCode::RightArrow:
      if (!shift && HasSelection()) move(std::max(cursor_, select_));
      else move(std::min(Length(), cursor_ + 1));
      break;
    case KeyCode::Home: move(0); break;
    case KeyCode::End: move(Length()); break;
    case KeyCode::A:
      if (key.ActionKey()) SelectAll();
      else if (key.Character()) InsertText(text::FromCodePoint(key.Character()));
      break;
    case KeyCode::Return:
    case KeyCode::KeypadEnter:
      if (multiline_) InsertText("\n");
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
    SetMaskChar(chars.empty() ? U'*' : chars.front());
  } else if (name == "max-length") {
    SetMaxLength(attributes::IntOr(value, -1));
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
