#include "account/SignInFormValidator.h"

#include <regex>

#include "account/AccountTexts.h"
#include "engine/core/Text.h"

namespace velmora {
namespace {

// Something, one at sign, something with a dot: the sign-in form only keeps
// obvious typing slips from being sent.
const std::regex& EmailPattern() {
  static const std::regex pattern(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)");
  return pattern;
}

}  // namespace

bool SignInFormValidator::IsValidEmail(std::string_view text) {
  return std::regex_search(text.begin(), text.end(), EmailPattern());
}

std::string SignInFormValidator::InvalidEmailMessage() const {
  return AccountTexts::Text(localization_.get(), kInvalidEmailKey);
}

void SignInFormValidator::Start() {
  if (emailField) {
    emailChanged_ = emailField->OnValueChanged().AddListener([this](const std::string& t) { OnEmailChanged(t); });
    emailEndEdit_ = emailField->OnEndEdit().AddListener([this](const std::string& t) { OnEmailEndEdit(t); });
  }
  if (passwordField) {
    passwordChanged_ = passwordField->OnValueChanged().AddListener([this](const std::string&) { Validate(); });
  }
  ClearError();
  Validate();
}

void SignInFormValidator::OnDestroy() {
  if (emailField) {
    emailField->OnValueChanged().RemoveListener(emailChanged_);
    emailField->OnEndEdit().RemoveListener(emailEndEdit_);
  }
  if (passwordField) passwordField->OnValueChanged().RemoveListener(passwordChanged_);
}

void SignInFormValidator::OnEmailChanged(const std::string&) {
  ClearErrorIfShowing(InvalidEmailMessage());
  Validate();
}

void SignInFormValidator::OnEmailEndEdit(const std::string& text) {
  if (IsValidEmail(text)) {
    ClearErrorIfShowing(InvalidEmailMessage());
  } else if (!engine::text::IsBlank(text)) {
    SetError(InvalidEmailMessage());
  }
  Validate();
}

void SignInFormValidator::Validate() {
  const bool valid = emailField && passwordField && IsValidEmail(emailField->GetText()) &&
                     !engine::text::IsBlank(passwordField->GetText());
  if (submitButton) submitButton->SetInteractable(valid);
  if (valid) ClearError();
}

void SignInFormValidator::ClearError() {
  if (errorLabel) errorLabel->SetText("");
}

void SignInFormValidator::ClearErrorIfShowing(const std::string& text) {
  if (errorLabel && errorLabel->GetText() == text) errorLabel->SetText("");
}

void SignInFormValidator::SetError(const std::string& text) {
  if (errorLabel && errorLabel->GetText() != text) errorLabel->SetText(text);
}

}  // namespace velmora
