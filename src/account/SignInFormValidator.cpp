#include "account/SignInFormValidator.h"

#include "account/AccountTexts.h"
#include "engine/core/ScanSteps.h"
#include "engine/core/Text.h"
#include "ui/widgets/FieldLimits.h"

namespace velmora {
namespace {

bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

// Something, one at sign, something with a dot between two characters, no
// blanks: the sign-in form only keeps obvious typing slips from being sent.
bool SignInFormValidator::IsValidEmail(std::string_view text) {
  if (!FieldLimits::Fits(text, FieldLimits::kEmail)) return false;
  std::size_t at = std::string_view::npos;
  bool slip = false;
  std::size_t i = 0;
  for (; i < text.size() && !slip; ++i) {
    slip = IsAsciiSpace(text[i]) || (text[i] == '@' && at != std::string_view::npos);
    if (text[i] == '@') at = i;
  }
  engine::ScanSteps::Add(i);
  if (slip || at == std::string_view::npos || at == 0) return false;
  const std::string_view domain = text.substr(at + 1);
  // A dot with a character on each side: the first dot after the domain's
  // first character, when one comes before its last character.
  const std::size_t dot = domain.size() < 3 ? std::string_view::npos : domain.find('.', 1);
  return dot != std::string_view::npos && dot + 1 < domain.size();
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
