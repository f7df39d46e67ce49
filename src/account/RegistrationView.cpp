#include "account/RegistrationView.h"

#include "account/SignUpFormValidator.h"
#include "engine/core/Text.h"
#include "engine/ui/TextElement.h"

namespace velmora {
namespace {

constexpr std::string_view kNameBlankKey = "forms.register.name_blank";
constexpr std::string_view kEmailKey = "forms.register.email_invalid";
constexpr std::string_view kShortKey = "forms.register.password_short";
constexpr std::string_view kPatternKey = "forms.register.password_pattern";

void SetDisplayed(const std::shared_ptr<engine::ui::VisualElement>& element, bool shown) {
  if (element) element->Style().display = shown ? engine::ui::DisplayStyle::Flex : engine::ui::DisplayStyle::None;
}

std::string_view Fallback(std::string_view key) {
  if (key == kNameBlankKey) return "The name cannot be only spaces.";
  if (key == kEmailKey) return "Please enter a valid e-mail address.";
  if (key == kShortKey) return "The password needs at least 8 characters.";
  return "The password needs a letter and a digit.";
}

}  // namespace

std::string RegistrationView::CleanTitle(std::string_view text) {
  std::string cleaned;
  bool space = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
      space = true;
      continue;
    }
    if (space && !cleaned.empty()) cleaned += ' ';
    space = false;
    cleaned += c;
  }
  return cleaned;
}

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
  auto root = EnableForm("registration", kTexts, Names::ErrorLabel, Names::TitleLabel);
  if (!root) return;
  name_ = root->Q<engine::ui::TextField>(Names::NameField);
  email_ = root->Q<engine::ui::TextField>(Names::EmailField);
  password_ = root->Q<engine::ui::TextField>(Names::PasswordField);
  submit_ = root->Q<engine::ui::Button>(Names::SubmitButton);
  browser_ = root->Q<engine::ui::Button>(Names::BrowserButton);
  pkce_ = root->Q<engine::ui::Button>(Names::PkceButton);
  titleLabel_ = root->Q<engine::ui::Label>(Names::TitleLabel);
  namePlaceholder_ = FindPlaceholder(*root, Names::NamePlaceholder, name_);
  emailPlaceholder_ = FindPlaceholder(*root, Names::EmailPlaceholder, email_);
  passwordPlaceholder_ = FindPlaceholder(*root, Names::PasswordPlaceholder, password_);
  ApplyTexts();
  if (password_) password_->SetIsPasswordField(!revealed_);
  for (const auto& field : {name_, email_, password_}) {
    OnValueChanged(field, [this](engine::ui::ChangeEvent<std::string>&) {
      UpdatePlaceholders();
      ValidateForm();
    });
  }
  Bind(submit_, [this] { SignUpRequested.Invoke(Value(name_), Value(email_), Value(password_)); });
  Bind(root->Q<engine::ui::Button>(Names::RevealButton), [this] {
    revealed_ = !revealed_;
    if (password_) password_->SetIsPasswordField(!revealed_);
  });
  Bind(browser_, [this] { BrowserSignInRequested.Invoke(); });
  Bind(pkce_, [this] { PkceSignInRequested.Invoke(); });
  Bind(root->Q<engine::ui::Button>(Names::SignInButton), [this] { SignInInsteadRequested.Invoke(); });
  Bind(root->Q<engine::ui::Button>(Names::SupportButton), [this] { SupportRequested.Invoke(); });
  Bind(root->Q<engine::ui::Button>(Names::BackButton), [this] { BackRequested.Invoke(); });
  SetupKeyboardAvoider(root, {name_, email_, password_}, kKeyboardOffset);
  SetDisplayed(browser_, browserVisible_);
  SetDisplayed(pkce_, pkceVisible_);
  ValidateForm();
  UpdatePlaceholders();
}

void RegistrationView::ApplyTexts() {
  if (titleLabel_) titleLabel_->SetText(CleanTitle(ResolveText(kTitleKey, titleLabel_->Text())));
  SetPlaceholderText(namePlaceholder_, kNamePlaceholderKey, {}, "Your name");
  SetPlaceholderText(emailPlaceholder_, kEmailPlaceholderKey, {}, "name@example.org");
  SetPlaceholderText(passwordPlaceholder_, kPasswordPlaceholderKey, {}, "At least 8 characters");
}

void RegistrationView::UpdatePlaceholders() {
  UpdatePlaceholder(namePlaceholder_, Value(name_));
  UpdatePlaceholder(emailPlaceholder_, Value(email_));
  UpdatePlaceholder(passwordPlaceholder_, Value(password_));
}

void RegistrationView::Show() {
  ShowForm();
  revealed_ = false;
  for (const auto& field : {name_, email_, password_}) {
    if (!field) continue;
    field->SetValueWithoutNotify({});
    MarkInvalid(field, false);
  }
  if (password_) password_->SetIsPasswordField(true);
  if (submit_) submit_->SetEnabled(false);
  ApplyTexts();
  ScheduleRefresh([this] { UpdatePlaceholders(); });
}

void RegistrationView::SetBrowserButtonVisible(bool visible) {
  browserVisible_ = visible;
  SetDisplayed(browser_, visible);
}

void RegistrationView::SetPkceButtonVisible(bool visible) {
  pkceVisible_ = visible;
  SetDisplayed(pkce_, visible);
}

void RegistrationView::ValidateForm() {
  // An address typed or pasted with blanks round it is checked without them.
  const auto check = Validate(Value(name_), engine::text::Trim(Value(email_)), Value(password_));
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
