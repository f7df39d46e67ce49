#include "account/NewPasswordView.h"

#include "account/SignUpFormValidator.h"
#include "engine/core/Debug.h"
#include "engine/core/Text.h"
#include "engine/ui/TextElement.h"

namespace velmora {
namespace {

// The too-short and pattern messages share the registration form's keys.
constexpr std::string_view kShortKey = "forms.register.password_short";
constexpr std::string_view kPatternKey = "forms.register.password_pattern";
constexpr std::string_view kMismatchKey = "forms.new_password.mismatch";

void MarkInvalid(const std::shared_ptr<engine::ui::TextField>& field, bool invalid) {
  if (field) field->EnableInClassList(NewPasswordView::kInvalidClass, invalid);
}

}  // namespace

NewPasswordView::Check NewPasswordView::Validate(std::string_view password, std::string_view repeat) {
  Check check;
  if (!password.empty() && engine::text::Utf16Length(password) < SignUpFormValidator::kMinimumPasswordLength) {
    check.messageKey = kShortKey;
    check.passwordInvalid = true;
  } else if (!password.empty() && !SignUpFormValidator::ValidatePassword(password).ok) {
    check.messageKey = kPatternKey;
    check.passwordInvalid = true;
  } else if (!repeat.empty() && repeat != password) {
    check.messageKey = kMismatchKey;
    check.repeatInvalid = true;
  } else {
    check.canSave = !password.empty() && !repeat.empty();
  }
  return check;
}

std::string_view NewPasswordView::Fallback(std::string_view key) {
  if (key == kShortKey) return "The new password needs at least 8 characters.";
  if (key == kPatternKey) return "The new password needs a letter and a digit.";
  return "The passwords do not match.";
}

void NewPasswordView::OnEnable() {
  ScreenView::OnEnable();
  Unbind();
  auto root = DocumentRoot();
  if (!root) {
    engine::Debug::LogError("The new-password screen has no UI document; nothing can be shown.");
    return;
  }
  password_ = root->Q<engine::ui::TextField>(Names::PasswordField);
  repeat_ = root->Q<engine::ui::TextField>(Names::RepeatField);
  save_ = root->Q<engine::ui::Button>(Names::SaveButton);
  error_ = root->Q<engine::ui::Label>(Names::ErrorLabel);
  // This form has no close action of its own.
  if (auto close = root->Q(Names::CloseButton)) close->RemoveFromHierarchy();
  if (password_) password_->SetIsPasswordField(!passwordRevealed_);
  if (repeat_) repeat_->SetIsPasswordField(!repeatRevealed_);
  for (const auto& [name, key] : kTexts) {
    if (auto element = root->Q<engine::ui::TextElement>(name)) element->SetText(ResolveText(key, element->Text()));
  }
  for (const auto& field : {password_, repeat_}) {
    if (!field) continue;
    fieldCallbacks_.emplace_back(field, field->RegisterValueChangedCallback(
                                            [this](engine::ui::ChangeEvent<std::string>&) { ValidatePasswords(); }));
  }
  Bind(save_, [this] {
    if (save_->EnabledSelf()) PasswordSubmitted.Invoke(Value(password_));
  });
  Bind(root->Q<engine::ui::Button>(Names::RevealButton), [this] {
    passwordRevealed_ = !passwordRevealed_;
    if (password_) password_->SetIsPasswordField(!passwordRevealed_);
  });
  Bind(root->Q<engine::ui::Button>(Names::RepeatRevealButton), [this] {
    repeatRevealed_ = !repeatRevealed_;
    if (repeat_) repeat_->SetIsPasswordField(!repeatRevealed_);
  });
  ValidatePasswords();
}

void NewPasswordView::OnDisable() {
  Unbind();
  ScreenView::OnDisable();
}

void NewPasswordView::Show() {
  ShowScreenView();
  passwordRevealed_ = repeatRevealed_ = false;
  for (const auto& field : {password_, repeat_}) {
    if (!field) continue;
    field->SetValueWithoutNotify({});
    field->SetIsPasswordField(true);
  }
  ValidatePasswords();
}

std::string NewPasswordView::Value(const std::shared_ptr<engine::ui::TextField>& field) const {
  return field ? field->Value() : std::string();
}

void NewPasswordView::ValidatePasswords() {
  const auto check = Validate(Value(password_), Value(repeat_));
  MarkInvalid(password_, check.passwordInvalid);
  MarkInvalid(repeat_, check.repeatInvalid);
  ShowError(check.messageKey.empty() ? std::string() : ResolveText(check.messageKey, Fallback(check.messageKey)));
  if (save_) save_->SetEnabled(check.canSave);
}

void NewPasswordView::ShowError(const std::string& text) {
  if (!error_) return;
  error_->SetText(text);
  error_->Style().display = text.empty() ? engine::ui::DisplayStyle::None : engine::ui::DisplayStyle::Flex;
}

std::string NewPasswordView::ResolveText(std::string_view key, std::string_view fallback) const {
  if (!Localization()) return std::string(fallback);
  auto text = Localization()->GetText(key, kTable);
  if (engine::text::IsBlank(text) || text == key) return std::string(fallback);
  return text;
}

void NewPasswordView::Bind(const std::shared_ptr<engine::ui::Button>& button, std::function<void()> action) {
  if (!button) return;
  bindings_.push_back({button, button->Clicked().Add(std::move(action))});
}

void NewPasswordView::Unbind() {
  for (auto& binding : bindings_) binding.button->Clicked().Remove(binding.token);
  bindings_.clear();
  for (auto& [field, id] : fieldCallbacks_) field->UnregisterValueChangedCallback(id);
  fieldCallbacks_.clear();
}

}  // namespace velmora
