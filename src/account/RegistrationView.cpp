#include "account/RegistrationView.h"

#include "account/SignUpFormValidator.h"
#include "engine/core/Debug.h"
#include "engine/core/Text.h"
#include "engine/ui/TextElement.h"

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

void MarkInvalid(const std::shared_ptr<engine::ui::TextField>& field, bool invalid) {
  if (field) field->EnableInClassList(RegistrationView::kInvalidClass, invalid);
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
  ScreenView::OnEnable();
  Unbind();
  auto root = DocumentRoot();
  if (!root) {
    engine::Debug::LogError("The registration screen has no UI document; nothing can be shown.");
    return;
  }
  name_ = root->Q<engine::ui::TextField>(Names::NameField);
  email_ = root->Q<engine::ui::TextField>(Names::EmailField);
  password_ = root->Q<engine::ui::TextField>(Names::PasswordField);
  submit_ = root->Q<engine::ui::Button>(Names::SubmitButton);
  error_ = root->Q<engine::ui::Label>(Names::ErrorLabel);
  if (password_) password_->SetIsPasswordField(!revealed_);
  for (const auto& [name, key] : kTexts) {
    if (auto element = root->Q<engine::ui::TextElement>(name)) element->SetText(ResolveText(key, element->Text()));
  }
  for (const auto& field : {name_, email_, password_}) {
    if (!field) continue;
    fieldCallbacks_.emplace_back(field, field->RegisterValueChangedCallback(
                                            [this](engine::ui::ChangeEvent<std::string>&) { ValidateForm(); }));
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

void RegistrationView::OnDisable() {
  Unbind();
  ScreenView::OnDisable();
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

std::string RegistrationView::Value(const std::shared_ptr<engine::ui::TextField>& field) const {
  return field ? field->Value() : std::string();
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

void RegistrationView::ShowError(const std::string& text) {
  if (!error_) return;
  error_->SetText(text);
  error_->Style().display = text.empty() ? engine::ui::DisplayStyle::None : engine::ui::DisplayStyle::Flex;
}

std::string RegistrationView::ResolveText(std::string_view key, std::string_view fallback) const {
  if (!Localization()) return std::string(fallback);
  auto text = Localization()->GetText(key, kTable);
  if (engine::text::IsBlank(text) || text == key) return std::string(fallback);
  return text;
}

void RegistrationView::Bind(const std::shared_ptr<engine::ui::Button>& button, std::function<void()> action) {
  if (!button) return;
  bindings_.push_back({button, button->Clicked().Add(std::move(action))});
}

void RegistrationView::Unbind() {
  for (auto& binding : bindings_) binding.button->Clicked().Remove(binding.token);
  bindings_.clear();
  for (auto& [field, id] : fieldCallbacks_) field->UnregisterValueChangedCallback(id);
  fieldCallbacks_.clear();
}

}  // namespace velmora
