/*
 * Checks the sign-up form's name, e-mail and password and shows the messages in a shared set of
 * error labels. Each field is checked at the end of editing; a failed e-mail or password check
 * also adds a value-changed listener, so later typing repeats the check. Those checks end in
 * Validate, which alone sets the submit button. Labels belong to no field: a message is found and
 * removed by its text.
 */
#include "account/SignUpFormValidator.h"

#include "account/AccountTexts.h"
#include "engine/core/ScanSteps.h"
#include "engine/core/Text.h"
#include "ui/widgets/FieldLimits.h"

namespace velmora {
namespace {

// ASCII ranges only: the bytes of an accented letter in UTF-8 match none of these tests, so an
// address containing one is refused.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLocalChar(char c) {
  return IsLetter(c) || IsDigit(c) || c == '.' || c == '_' || c == '%' || c == '+' || c == '-';
}
bool IsDomainChar(char c) { return IsLetter(c) || IsDigit(c) || c == '.' || c == '-'; }

}  // namespace

// A local part of the usual address characters, one at sign, a domain of
// letters, digits, dots and hyphens whose part after its last dot is at
// least two letters and whose part before it is not empty.
bool SignUpFormValidator::IsValidEmail(std::string_view text) {
  // The length is tested first, which bounds the scans below.
  if (!FieldLimits::Fits(text, FieldLimits::kEmail)) return false;
  std::size_t i = 0;
  while (i < text.size() && IsLocalChar(text[i])) ++i;
  // Refuses an empty local part, a text without an at sign and a character not allowed before it.
  if (i == 0 || i == text.size() || text[i] != '@') {
    engine::ScanSteps::Add(i);
    return false;
  }
  const std::size_t domainStart = ++i;
  std::size_t lastDot = std::string_view::npos;
  while (i < text.size() && IsDomainChar(text[i])) {
    if (text[i] == '.') lastDot = i;
    ++i;
  }
  engine::ScanSteps::Add(i);
  if (i < text.size() || lastDot == std::string_view::npos || lastDot == domainStart || text.size() - lastDot < 3) {
    return false;
  }
  // The part after the last dot: letters only.
  for (std::size_t j = lastDot + 1; j < text.size(); ++j) {
    if (!IsLetter(text[j])) return false;
  }
  return true;
}

SignUpFormValidator::PasswordCheck SignUpFormValidator::ValidatePassword(std::string_view text) {
  PasswordCheck check;
  // An over-long text gets this one message and is not examined further; otherwise the two rules
  // below are independent and may both report.
  if (!FieldLimits::Fits(text, FieldLimits::kPassword)) {
    check.messageKeys.emplace_back(kPasswordTooLongKey);
  } else {
    // Length counts UTF-16 units, not bytes: "é" counts as one, an emoji outside the basic plane
    // as two.
    if (engine::text::Utf16Length(text) < kMinimumPasswordLength) check.messageKeys.emplace_back(kPasswordTooShortKey);
    if (!HasLetterAndDigit(text)) check.messageKeys.emplace_back(kPasswordPatternKey);
  }
  check.ok = check.messageKeys.empty();
  return check;
}

// At least one letter and one digit (ASCII), on one line.
bool SignUpFormValidator::HasLetterAndDigit(std::string_view text) {
  bool letter = false;
  bool digit = false;
  bool oneLine = true;
  std::size_t i = 0;
  // Stops after the first line break, since the answer is then no whatever follows.
  for (; i < text.size() && oneLine; ++i) {
    oneLine = text[i] != '\n' && text[i] != '\r';
    letter = letter || IsLetter(text[i]);
    digit = digit || IsDigit(text[i]);
  }
  engine::ScanSteps::Add(i);
  return oneLine && letter && digit;
}

std::string SignUpFormValidator::Message(std::string_view key) const {
  return AccountTexts::Text(localization_.get(), key);
}

// Missing fields are skipped. The closing Validate gives the submit button its first state before
// anything is edited.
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

// The listeners capture a bare this, so both the end-of-edit and the live ones must be removed
// before the object goes.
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

// The first failure adds a live listener that calls this same method, so the message disappears as
// soon as the typed address becomes valid.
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

// Works like CheckEmail, but one text can break two rules, so each key is shown as its own
// message.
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
  // The pointer tests come first because the later terms dereference the fields; a form lacking
  // one of them keeps its button off.
  const bool valid = nameField && emailField && passwordField && !engine::text::IsBlank(nameField->GetText()) &&
                     IsValidEmail(emailField->GetText()) && ValidatePassword(passwordField->GetText()).ok;
  if (submitButton) submitButton->SetInteractable(valid);
  if (valid) ClearAllErrors();
}

// Returns the number of labels present, whether or not they held a text.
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

// A message already on display is not added again, so repeated live checks do not fill the other
// labels. Otherwise it takes the first empty label; when none is free, it is dropped.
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
