#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/canvas/ListenerEvent.h"
#include "engine/ui/canvas/Selectable.h"
#include "engine/ui/canvas/Text.h"

namespace engine::canvas {

// What a canvas input field accepts.
//  - Standard: anything; Password: anything, shown masked;
//  - IntegerNumber: digits with a leading minus; DecimalNumber: also one point;
//  - Alphanumeric: letters and digits; EmailAddress: no white space.
enum class ContentType { Standard, Password, IntegerNumber, DecimalNumber, Alphanumeric, EmailAddress };

// A canvas text input. Typing (InsertText) goes in at the caret while the
// field is focused and can be operated; OnValueChanged follows every change
// of the text, OnEndEdit runs when the field loses the focus (or on submit),
// OnSubmit on Submit. The text component shows the text (masked for
// passwords); the placeholder graphic is enabled while the text is empty.
class InputField : public Selectable {
 public:
  const std::string& GetText() const { return text_; }
  // Sets the text (cut to the character limit) and notifies when it changed.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  // Characters allowed (UTF-16 units); 0 for no limit.
  int CharacterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);
  ContentType GetContentType() const { return contentType_; }
  void SetContentType(ContentType type);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  const std::shared_ptr<Text>& TextComponent() const { return textComponent_; }
  void SetTextComponent(std::shared_ptr<Text> text);
  const std::shared_ptr<Graphic>& Placeholder() const { return placeholder_; }
  void SetPlaceholder(std::shared_ptr<Graphic> placeholder);

  bool IsFocused() const { return focused_; }
  int CaretPosition() const { return caret_; }
  void ActivateInputField();
  // Ends editing: OnEndEdit with the text when the field was focused.
  void DeactivateInputField();
  // Typed text at the caret (characters the content type refuses are dropped).
  bool InsertText(std::string_view typed);
  bool DeleteBackward();
  // The submit key: OnSubmit, then the end of editing.
  void Submit();

  ListenerEvent<const std::string&>& OnValueChanged() { return onValueChanged_; }
  ListenerEvent<const std::string&>& OnEndEdit() { return onEndEdit_; }
  ListenerEvent<const std::string&>& OnSubmit() { return onSubmit_; }
  ListenerEvent<const std::string&>& OnSelect() { return onSelect_; }
  ListenerEvent<const std::string&>& OnDeselect() { return onDeselect_; }

  void OnDisable() override;

 private:
  std::string Limit(std::string text) const;
  bool Accepts(char32_t c, const std::string& before) const;
  void RefreshDisplay();

  std::string text_;
  int characterLimit_ = 0;
  ContentType contentType_ = ContentType::Standard;
  bool readOnly_ = false;
  bool focused_ = false;
  int caret_ = 0;
  std::shared_ptr<Text> textComponent_;
  std::shared_ptr<Graphic> placeholder_;
  ListenerEvent<const std::string&> onValueChanged_, onEndEdit_, onSubmit_, onSelect_, onDeselect_;
};

}  // namespace engine::canvas
