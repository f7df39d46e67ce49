#include "account/RegistrationView.h"

#include "account/SignUpFormValidator.h"
#include "engine/core/Text.h"

namespace velmora {
namespace {

constexpr std::string_view kNameBlankKey = "forms.register.name_blank";
constexpr std::string_view kEmailKey = "forms.register.email_invalid";
constexpr std::string_view kShortKey = "forms.register.password_short";
constexpr std::string_view kPatternKey = "forms.register.password_pattern";

std::string_view Fallback(std::string_view key) {
  if (key == kNameBlankKey) return "The name cannot be only spaces.";
  if (key == kEmailKey) return "Please enter a valid e-mail address.";
  if (key == kShortKey) return "The password needs at least 8 characters.";
  return "The password needs a letter and a digit.";
}

}  // namespace

RegistrationView::Check RegistrationView::Validate(std::string_view name, std::string_view email,
                                                   std::string_view password) {
  Check check;
  const bool nameBlank = engine::text::IsBlank(name);
  const bool emailOk = SignUpFormValidator::IsValidEmail(email);
  const bool shortPassword = engine::text::Utf16Length(password) < SignUpFormValidator::kMinimumPasswordLength;
  const bool passwordOk = SignUpFormValidator::ValidatePassword(password).ok;
  check.nameInvalid = !name.empty() && nameBlank;
  check.emailInvalid = !email.empty() && !emailOk;
  check.passwordInvalid = !password.empty() && !passwordOk;
  if (check.nameInvalid) check.messageKeys.push_back(kNameBlankKey);
  if (check.emailInvalid) check.messageKeys.push_back(kEmailKey);
  if (!password.empty() && shortPassword) {
    check.messageKeys.push_back(kShortKey);
  } else if (check.passwordInvalid) {
    check.messageKeys.push_back(kPatternKey);
  }
  check.canSubmit = !nameBlank && emailOk && passwordOk;
  return check;
}

void RegistrationView::OnEnable() {
  auto root = EnableForm("registration", kTexts, Names::ErrorLabel);
  if (!root) return;
  name_ = root->Q<engine::ui::TextField>(Names::NameField);
  email_ = root->Q<engine::ui::TextField>(Names::EmailField);
  password_ = root->Q<engine::ui::TextField>(Names::PasswordField);
  submit_ = root->Q<engine::ui::Button>(Names::SubmitButton);
  if (password_) password_->SetIsPasswordField(!revealed_);
  for (const auto& field : {name_, email_, password_}) {
    OnValueChanged(field, [this](engine::ui::ChangeEvent<std::string>&) { ValidateForm(); });
  }
  Bind(submit_, [this] { SignUpRequested.Invoke(Value(name_), Value(email_), Value(password_)); });
  Bind(root->Q<engine::ui::Button>(Names::RevealButton), [this] {
    revealed_ = !revealed_;
    if (password_) password_->SetIsPasswordField(!revealed_);
  });
  Bind(root->Q<engine::ui::Button>(Names::SignInButton), [this] { SignInInsteadRequested.Invoke(); });
  Bind(root->Q<engine::ui::Button>(Names::BackButton), [this] { BackRequested.Invoke(); });
  ValidateForm();
}

void RegistrationView::Show() {
  ShowScreenView();
  revealed_ = false;
  for (const auto& field : {name_, email_, password_}) {
    if (field) field->SetValueWithoutNotify({});
  }
  if (password_) password_->SetIsPasswordField(true);
  ValidateForm();
}

void RegistrationView::ValidateForm() {
  const auto check = Validate(Value(name_), Value(email_), Value(password_));
  MarkInvalid(name_, check.nameInvalid);
  MarkInvalid(email_, check.emailInvalid);
  MarkInvalid(password_, check.passwordInvalid);
  std::string text;
  for (auto key : check.messageKeys) {
    if (!text.empty()) text += "\n";
    text += ResolveText(key, Fallback(key));
  }
  ShowError(text);
  if (submit_) submit_->SetEnabled(check.canSubmit);
}

}  // namespace velmora
