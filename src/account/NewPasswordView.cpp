/*
 * Runs the form that takes a new password twice. A change in either field updates the placeholders
 * and sends both values through Validate, whose Check drives the marks, the message and the save
 * button together. Save then raises PasswordSubmitted with the first field's value. OnEnable finds
 * and binds the controls, and Show starts an opening with empty, masked fields.
 */
#include "account/NewPasswordView.h"

#include "account/SignUpFormValidator.h"
#include "engine/core/Text.h"

namespace velmora {
namespace {

// The too-short and pattern messages share the registration form's keys.
constexpr std::string_view kShortKey = "forms.register.password_short";
constexpr std::string_view kPatternKey = "forms.register.password_pattern";
constexpr std::string_view kMismatchKey = "forms.new_password.mismatch";

}  // namespace

// An empty field is not an error by itself, so an untouched form shows no message and merely keeps
// save off. With an empty password and "abc" as the repeat, the first two rules are skipped and
// the mismatch marks the repeat.
NewPasswordView::Check NewPasswordView::Validate(std::string_view password, std::string_view repeat) {
  Check check;
  // The length counts UTF-16 units, so a character beyond U+FFFF, such as many emoji, counts as
  // two.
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
  // The 8 is written out here, so it has to change together with kMinimumPasswordLength.
  if (key == kShortKey) return "The new password needs at least 8 characters.";
  if (key == kPatternKey) return "The new password needs a letter and a digit.";
  return "The passwords do not match.";
}

void NewPasswordView::OnEnable() {
  auto root = EnableForm("new-password", kTexts, Names::ErrorLabel, Names::TitleLabel);
  if (!root) return;
  password_ = root->Q<engine::ui::TextField>(Names::PasswordField);
  repeat_ = root->Q<engine::ui::TextField>(Names::RepeatField);
  save_ = root->Q<engine::ui::Button>(Names::SaveButton);
  // The fields' own placeholder labels.
  passwordPlaceholder_ = FindPlaceholder(*root, {}, password_);
  repeatPlaceholder_ = FindPlaceholder(*root, {}, repeat_);
  ApplyTexts();
  // The reveal flags outlive a disable, so enabling again restores the masking they stand for.
  if (password_) password_->SetIsPasswordField(!passwordRevealed_);
  if (repeat_) repeat_->SetIsPasswordField(!repeatRevealed_);
  for (const auto& field : {password_, repeat_}) {
    OnValueChanged(field, [this](engine::ui::ChangeEvent<std::string>&) {
      UpdatePlaceholders();
      ValidatePasswords();
    });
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
  SetupKeyboardAvoider(root, {password_, repeat_}, 0.0f);
  ValidatePasswords();
  UpdatePlaceholders();
}

void NewPasswordView::Show() {
  ShowForm();
  passwordRevealed_ = repeatRevealed_ = false;
  for (const auto& field : {password_, repeat_}) {
    if (!field) continue;
    // No change event is raised here, so the check and the placeholders are refreshed by hand
    // below, once for both fields.
    field->SetValueWithoutNotify({});
    field->SetIsPasswordField(true);
  }
  ValidatePasswords();
  UpdatePlaceholders();
}

void NewPasswordView::ApplyTexts() {
  SetPlaceholderText(passwordPlaceholder_, kPasswordPlaceholderKey, {}, {});
  SetPlaceholderText(repeatPlaceholder_, kRepeatPlaceholderKey, {}, {});
}

void NewPasswordView::UpdatePlaceholders() {
  UpdatePlaceholder(passwordPlaceholder_, Value(password_));
  UpdatePlaceholder(repeatPlaceholder_, Value(repeat_));
}

void NewPasswordView::ValidatePasswords() {
  const auto check = Validate(Value(password_), Value(repeat_));
  MarkInvalid(password_, check.passwordInvalid);
  MarkInvalid(repeat_, check.repeatInvalid);
  // An empty key means no rule failed; the empty text then takes the place of an earlier message.
  ShowError(check.messageKey.empty() ? std::string() : ResolveText(check.messageKey, Fallback(check.messageKey)));
  if (save_) save_->SetEnabled(check.canSave);
}

}  // namespace velmora
