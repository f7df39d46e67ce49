/*
 * Edits one text at a caret and keeps its display in step. The text is UTF-8, while the caret and
 * the character limit count UTF-16 units, so edits convert between the two. Typing and deleting
 * build a new text, move the caret and hand the result to SetText, which cuts, stores, shows and
 * then notifies. Focus gates both edits, and losing it ends the editing.
 */
#include "engine/ui/canvas/InputField.h"

#include <algorithm>

#include "engine/core/Text.h"

namespace engine::canvas {

std::string InputField::Limit(std::string text) const {
  if (characterLimit_ > 0 && text::Utf16Length(text) > static_cast<std::size_t>(characterLimit_)) {
    text = std::string(text::TruncateUtf16(text, static_cast<std::size_t>(characterLimit_)));
  }
  return text;
}

void InputField::SetText(std::string text) {
  // Cut before comparing: with limit 3 and text "abc", setting "abcd" changes nothing and notifies
  // nobody.
  text = Limit(std::move(text));
  if (text == text_) return;
  SetTextWithoutNotify(std::move(text));
  onValueChanged_.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string text) {
  text_ = Limit(std::move(text));
  caret_ = std::clamp(caret_, 0, static_cast<int>(text::Utf16Length(text_)));
  RefreshDisplay();
}

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = std::max(0, limit);
  // A negative limit has become 0, meaning none. Setting the current text again applies the new
  // limit and notifies only if the text got shorter.
  SetText(text_);
}

void InputField::SetContentType(ContentType type) {
  contentType_ = type;
  RefreshDisplay();
}

void InputField::SetTextComponent(std::shared_ptr<Text> text) {
  textComponent_ = std::move(text);
  RefreshDisplay();
}

void InputField::SetPlaceholder(std::shared_ptr<Graphic> placeholder) {
  placeholder_ = std::move(placeholder);
  RefreshDisplay();
}

void InputField::RefreshDisplay() {
  if (textComponent_) {
    if (contentType_ == ContentType::Password) {
      // One star for each UTF-16 unit, so the mask has as many characters as the caret counts.
      textComponent_->SetText(std::string(text::Utf16Length(text_), '*'));
    } else {
      textComponent_->SetText(text_);
    }
  }
  if (placeholder_) placeholder_->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (focused_ || !CanOperate()) return;
  focused_ = true;
  caret_ = static_cast<int>(text::Utf16Length(text_));
  onSelect_.Invoke(text_);
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the events, so a listener that deactivates the field again does not raise them
  // twice.
  focused_ = false;
  onEndEdit_.Invoke(text_);
  onDeselect_.Invoke(text_);
}

void InputField::OnDisable() { DeactivateInputField(); }

// Judges typed characters only; SetText does not come through here.
bool InputField::Accepts(char32_t c, const std::string& before) const {
  switch (contentType_) {
    case ContentType::IntegerNumber: return text::IsDigit(c) || (c == U'-' && before.empty());
    case ContentType::DecimalNumber:
      return text::IsDigit(c) || (c == U'-' && before.empty()) ||
             ((c == U'.' || c == U',') && before.find_first_of(".,") == std::string::npos);
    case ContentType::Alphanumeric: return text::IsLetterOrDigit(c);
    case ContentType::EmailAddress: return !text::IsWhiteSpace(c);
    default: return c >= 0x20 && c != 0x7F;
  }
}

bool InputField::InsertText(std::string_view typed) {
  if (!focused_ || readOnly_ || !CanOperate()) return false;
  std::string before = text::Substring(text_, 0, static_cast<std::size_t>(caret_));
  std::string after = text::Substring(text_, static_cast<std::size_t>(caret_));
  std::string accepted;
  for (auto cp : text::CodePoints(typed)) {
    // Characters accepted earlier in the same call count as text before this one: typing "1.2.3"
    // into an empty DecimalNumber field gives "1.23".
    if (!Accepts(cp.value, before + accepted)) continue;
    text::AppendUtf8(accepted, cp.value);
  }
  if (characterLimit_ > 0) {
    std::size_t used = text::Utf16Length(before) + text::Utf16Length(after);
    // Only the typed part is cut, not the text after the caret. With limit 10 and 7 units used,
    // room is 3 and "abcde" goes in as "abc".
    std::size_t room = used >= static_cast<std::size_t>(characterLimit_) ? 0 : characterLimit_ - used;
    accepted = std::string(text::TruncateUtf16(accepted, room));
  }
  if (accepted.empty()) return false;
  // Moved before SetText so that change listeners already see the new caret.
  caret_ = static_cast<int>(text::Utf16Length(before) + text::Utf16Length(accepted));
  SetText(before + accepted + after);
  return true;
}

bool InputField::DeleteBackward() {
  if (!focused_ || readOnly_ || caret_ <= 0 || !CanOperate()) return false;
  // One unit back can fall inside a character that takes two UTF-16 units, so the index goes
  // through a byte offset before the cut.
  std::size_t offset = text::Utf8OffsetFromUtf16Index(text_, static_cast<std::size_t>(caret_ - 1));
  int start = static_cast<int>(text::Utf16IndexFromUtf8Offset(text_, offset));
  std::string next = text::Substring(text_, 0, static_cast<std::size_t>(start)) +
                     text::Substring(text_, static_cast<std::size_t>(caret_));
  caret_ = start;
  SetText(std::move(next));
  return true;
}

void InputField::Submit() {
  if (!focused_) return;
  onSubmit_.Invoke(text_);
  DeactivateInputField();
}

}  // namespace engine::canvas
