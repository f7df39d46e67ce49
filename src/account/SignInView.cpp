/*
 * Looks up the form's elements when enabled, wires them to the view's events and keeps the error
 * label, placeholders and submit button in step with the two fields. The e-mail check is held back
 * while an address is first typed: leaving the field or submitting sets emailCheckArmed_, and only
 * then does each further change check again. Values written without notification bypass the change
 * handlers, so the methods that do so refresh the dependent state themselves.
 */
#include "account/SignInView.h"

#include "account/AccountTexts.h"
#include "account/SignInFormValidator.h"
#include "engine/core/Text.h"

namespace velmora {
namespace {

// Accepts a null element, so visibility can be set before the tree exists.
void SetDisplayed(const std::shared_ptr<engine::ui::VisualElement>& element, bool shown) {
  if (element) element->Style().display = shown ? engine::ui::DisplayStyle::Flex : engine::ui::DisplayStyle::None;
}

}  // namespace

std::string_view SignInView::Table() const { return AccountTexts::kTable; }

void SignInView::ApplyTexts() {
  SetPlaceholderText(emailPlaceholder_, kEmailPlaceholderKey, {}, kEmailPlaceholderFallback);
  SetPlaceholderText(passwordPlaceholder_, kPasswordPlaceholderKey, {}, kPasswordPlaceholderFallback);
}

void SignInView::OnEnable() {
  auto root = EnableForm("sign-in", kTexts, Names::ErrorLabel, Names::TitleLabel);
  // Without a root nothing is bound, and the element pointers stay as they were.
  if (!root) return;
  email_ = root->Q<engine::ui::TextField>(Names::EmailField);
  password_ = root->Q<engine::ui::TextField>(Names::PasswordField);
  submit_ = root->Q<engine::ui::Button>(Names::SubmitButton);
  browser_ = root->Q<engine::ui::Button>(Names::BrowserButton);
  pkce_ = root->Q<engine::ui::Button>(Names::PkceButton);
  if (password_) password_->SetIsPasswordField(!passwordRevealed_);
  emailPlaceholder_ = FindPlaceholder(*root, Names::EmailPlaceholder, email_);
  passwordPlaceholder_ = FindPlaceholder(*root, Names::PasswordPlaceholder, password_);
  ApplyTexts();

  Bind(submit_, [this] { OnSubmit(); });
  Bind(root->Q<engine::ui::Button>(Names::ForgotButton), [this] { ForgotPasswordClicked.Invoke(); });
  Bind(browser_, [this] { BrowserSignInClicked.Invoke(); });
  Bind(pkce_, [this] { PkceSignInClicked.Invoke(); });
  Bind(root->Q<engine::ui::Button>(Names::RegisterButton), [this] { RegisterClicked.Invoke(); });
  Bind(root->Q<engine::ui::Button>(Names::RevealButton), [this] {
    // The flag outlives the tree, so a rebuilt password field keeps the user's choice until Show
    // masks it again.
    passwordRevealed_ = !passwordRevealed_;
    if (password_) password_->SetIsPasswordField(!passwordRevealed_);
  });
  Bind(root->Q<engine::ui::Button>(Names::SupportButton), [this] { SupportClicked.Invoke(); });
  Bind(root->Q<engine::ui::Button>(Names::BackButton), [this] { BackClicked.Invoke(); });
  OnValueChanged(email_, [this](engine::ui::ChangeEvent<std::string>& event) { OnEmailChanged(event.NewValue()); });
  OnFocusChanged(email_, [this](bool focused) { OnEmailFocus(focused); });
  OnValueChanged(password_, [this](engine::ui::ChangeEvent<std::string>& event) {
    UpdatePlaceholder(passwordPlaceholder_, event.NewValue());
    UpdateSubmit();
  });
  SetupKeyboardAvoider(root, {email_, password_}, kKeyboardOffset);

  ShowError({});
  // The fields may already hold text here, so the flag is read from them; the check starts
  // unarmed, so no error shows before the user acts.
  emailPresent_ = !engine::text::IsBlank(Value(email_));
  emailCheckArmed_ = false;
  UpdateSubmit();
  ApplyButtonVisibility();
  ScheduleRefresh([this] { UpdatePlaceholders(); });
}

// The fields are emptied without notification, so OnEmailChanged does not run; the flags, the
// mask, the submit button and the placeholders must be reset by hand.
void SignInView::Show() {
  ShowForm();
  for (const auto& field : {email_, password_}) {
    if (field) field->SetValueWithoutNotify({});
  }
  emailPresent_ = emailCheckArmed_ = passwordRevealed_ = false;
  if (password_) password_->SetIsPasswordField(true);
  if (submit_) submit_->SetEnabled(false);
  ApplyTexts();
  ScheduleRefresh([this] { UpdatePlaceholders(); });
}

// Remembers the choice even when no button is found, so that OnEnable can apply it later through
// ApplyButtonVisibility.
void SignInView::SetBrowserButtonVisible(bool visible) {
  browserVisible_ = visible;
  if (!browser_ && DocumentRoot()) browser_ = DocumentRoot()->Q<engine::ui::Button>(Names::BrowserButton);
  SetDisplayed(browser_, visible);
}

void SignInView::SetPkceButtonVisible(bool visible) {
  pkceVisible_ = visible;
  if (!pkce_ && DocumentRoot()) pkce_ = DocumentRoot()->Q<engine::ui::Button>(Names::PkceButton);
  SetDisplayed(pkce_, visible);
}

void SignInView::ApplyButtonVisibility() {
  SetDisplayed(browser_, browserVisible_);
  SetDisplayed(pkce_, pkceVisible_);
}

// An empty field passes and clears the error, so true does not promise that there is an address;
// the submit button's own test covers that case.
bool SignInView::ValidateEmail() {
  const auto email = engine::text::Trim(Value(email_));
  if (email.empty() || SignInFormValidator::IsValidEmail(email)) {
    ShowError({});
    return true;
  }
  ShowError(ResolveText(kInvalidEmailKey, kInvalidEmailFallback));
  return false;
}

void SignInView::NormalizeEmail() {
  if (email_) {
    const auto trimmed = engine::text::Trim(email_->Value());
    if (trimmed != email_->Value()) email_->SetValueWithoutNotify(trimmed);
  }
  emailPresent_ = !engine::text::IsBlank(Value(email_));
  UpdatePlaceholder(emailPlaceholder_, Value(email_));
  UpdateSubmit();
}

void SignInView::OnEmailChanged(const std::string& value) {
  emailPresent_ = !engine::text::IsBlank(value);
  UpdatePlaceholder(emailPlaceholder_, value);
  // Emptying the field disarms the check, so a new address is not marked as wrong at its first
  // letter.
  if (!emailPresent_) emailCheckArmed_ = false;
  if (emailPresent_ && emailCheckArmed_) {
    ValidateEmail();
  } else {
    ShowError({});
  }
  UpdateSubmit();
}

// Entering the field drops the error and disarms the check. Leaving it trims first, because the
// check depends on emailPresent_, which NormalizeEmail sets.
void SignInView::OnEmailFocus(bool focused) {
  if (focused) {
    emailCheckArmed_ = false;
    ShowError({});
    return;
  }
  NormalizeEmail();
  if (emailPresent_) {
    emailCheckArmed_ = true;
    ValidateEmail();
  } else {
    emailCheckArmed_ = false;
    ShowError({});
  }
}

void SignInView::OnSubmit() {
  NormalizeEmail();
  // Armed before the check, so after a refused submit every correction is checked as it is typed.
  emailCheckArmed_ = true;
  if (!ValidateEmail()) return;
  EmailSignInSubmitted.Invoke(engine::text::Trim(Value(email_)), Value(password_));
}

// The password is tested only for being non-blank; no length or pattern rule is applied at
// sign-in.
void SignInView::UpdateSubmit() {
  if (!submit_) return;
  const auto email = engine::text::Trim(Value(email_));
  submit_->SetEnabled(SignInFormValidator::IsValidEmail(email) && !engine::text::IsBlank(Value(password_)));
}

void SignInView::UpdatePlaceholders() {
  UpdatePlaceholder(emailPlaceholder_, Value(email_));
  UpdatePlaceholder(passwordPlaceholder_, Value(password_));
}

}  // namespace velmora
