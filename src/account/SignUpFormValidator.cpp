#include "account/SignUpFormValidator.h"

#include <regex>

#include "account/AccountTexts.h"
#include "engine/core/Text.h"

namespace velmora {
namespace {

// Local part of the usual address characters, a domain with a dot and a
// top-level part of at least two letters.
const std::regex& EmailPattern() {
  static const std::regex pattern(R"(^[A-Za-z0-9._%+\-]+@[A-Za-z0-9.\-]+\.[A-Za-z]{2,}$)");
  return pattern;
}

// At least one letter and one digit.
const std::regex& PasswordPattern() {
  static const std::regex pattern(R"(^(?=.*[A-Za-z])(?=.*[0-9]).+$)");
  return pattern;
}

bool Matches(std::string_view text, const std::regex& pattern) {
  return std::regex_search(text.begin(), text.end(), pattern);
}

}  // namespace

bool SignUpFormValidator::IsValidEmail(std::string_view text) { return Matches(text, EmailPattern()); }

SignUpFormValidator::PasswordCheck SignUpFormValidator::ValidatePassword(std::string_view text) {
  PasswordCheck check;
  if (engine::text::Utf16Length(text) < kMinimumPasswordLength) check.messageKeys.emplace_back(kPasswordTooShortKey);
  if (!Matches(text, PasswordPattern())) check.messageKeys.emplace_back(kPasswordPatternKey);
  check.ok = check.messageKeys.empty();
  return check;
}

std::string SignUpFormValidator::Message(std::string_view key) const {
  return AccountTexts::Text(localization_.get(), key);
}

void SignUpFormValidator::Start() {
  if (nameField) nameEnd_ = nameField->OnEndEdit().AddListener([this](const std::string&) { Validate(); });
  if (emailField) {
    emailEnd_ = emailField->OnEndEdit().AddListener([this](const std::string&) { CheckEmail(emailField->GetText()); });
  }
  if (passwordField) {
    passwordEnd_ = passwordField->OnEndEdit().AddListener(
        [this](const std::string&) { CheckPassword(passwordField->GetText()); });
  }
  Validate();
}

void SignUpFormValidator::OnDestroy() { Unsubscribe(); }

void SignUpFormValidator::Unsubscribe() {
  if (nameField) nameField->OnEndEdit().RemoveListener(nameEnd_);
  if (emailField) {
    emailField->OnEndEdit().RemoveListener(emailEnd_);
    emailField->OnValueChanged().RemoveListener(emailLiveToken_);
  }
  if (passwordField) {
    passwordField->OnEndEdit().RemoveListener(passwordEnd_);
    passwordField->OnValueChanged().RemoveListener(passwordLiveToken_);
  }
}

void SignUpFormValidator::CheckEmail(const std::string& text) {
  const std::string message = Message(kInvalidEmailKey);
  if (IsValidEmail(text)) {
    ClearErrorText(message);
    // The live check stays subscribed; only its flag says it may be added again.
    emailLive_ = false;
  } else {
    ShowErrorText(message);
    if (!emailLive_ && emailField) {
      // One live check per field, however often the flag was cleared.
      emailField->OnValueChanged().RemoveListener(emailLiveToken_);
      emailLiveToken_ = emailField->OnValueChanged().AddListener(
          [this](const std::string&) { CheckEmail(emailField->GetText()); });
      emailLive_ = true;
    }
  }
  Validate();
}

void SignUpFormValidator::CheckPassword(const std::string& text) {
  auto check = ValidatePassword(text);
  if (check.ok) {
    ClearErrorText(Message(kPasswordTooShortKey));
    ClearErrorText(Message(kPasswordPatternKey));
    passwordLive_ = false;
  } else {
    for (const auto& key : check.messageKeys) ShowErrorText(Message(key));
    if (!passwordLive_ && passwordField) {
      passwordField->OnValueChanged().RemoveListener(passwordLiveToken_);
      passwordLiveToken_ = passwordField->OnValueChanged().AddListener(
          [this](const std::string&) { CheckPassword(passwordField->GetText()); });
      passwordLive_ = true;
    }
  }
  Validate();
}

void SignUpFormValidator::Validate() {
  const bool valid = nameField && emailField && passwordField && !engine::text::IsBlank(nameField->GetText()) &&
                     IsValidEmail(emailField->GetText()) && ValidatePassword(passwordField->GetText()).ok;
  if (submitButton) submitButton->SetInteractable(valid);
  if (valid) ClearAllErrors();
}

int SignUpFormValidator::ClearAllErrors() {
  int count = 0;
  for (const auto& label : errorLabels) {
    if (!label) continue;
    label->SetText("");
    ++count;
  }
  return count;
}

void SignUpFormValidator::ClearErrorText(const std::string& text) {
  for (const auto& label : errorLabels) {
    if (label && label->GetText() == text) label->SetText("");
  }
}

void SignUpFormValidator::ShowErrorText(const std::string& text) {
  for (const auto& label : errorLabels) {
    if (label && label->GetText() == text) return;
  }
  for (const auto& label : errorLabels) {
    if (label && label->GetText().empty()) {
      label->SetText(text);
      return;
    }
  }
}

}  // namespace velmora
