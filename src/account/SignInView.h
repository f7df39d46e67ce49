#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "account/AccountFormView.h"
#include "engine/core/Event.h"

namespace velmora {

// The sign-in screen's view: e-mail and password with their submit button
// (usable only for a well-formed e-mail and a password), a password reveal,
// the two browser sign-ins (the presenter shows the one that applies), the
// way to a password reset, to registration, back and to a support report,
// one error label, and the card that waits for the browser.
class SignInView : public AccountFormView {
 public:
  struct Names {
    static constexpr std::string_view EmailField = "sign-in-email";
    static constexpr std::string_view PasswordField = "sign-in-password";
    static constexpr std::string_view SubmitButton = "sign-in-submit";
    static constexpr std::string_view BrowserButton = "sign-in-browser";
    static constexpr std::string_view PkceButton = "sign-in-pkce";
    static constexpr std::string_view ForgotButton = "sign-in-forgot";
    static constexpr std::string_view RegisterButton = "sign-in-register";
    static constexpr std::string_view RevealButton = "sign-in-reveal";
    static constexpr std::string_view BackButton = "back-button";
    static constexpr std::string_view SupportButton = "sign-in-support";
    static constexpr std::string_view ErrorLabel = "sign-in-error";
    static constexpr std::string_view EmailPlaceholder = "sign-in-email-placeholder";
    static constexpr std::string_view PasswordPlaceholder = "sign-in-password-placeholder";
    static constexpr std::string_view TitleLabel = "sign-in-title";
    static constexpr std::string_view SubtitleLabel = "sign-in-subtitle";
  };
  // Fixed texts, by element name.
  static constexpr std::array<TextKey, 15> kTexts = {{
      {Names::TitleLabel, "account.signin.title"},
      {Names::SubtitleLabel, "account.signin.subtitle"},
      {"sign-in-email-caption", "account.signin.email"},
      {"sign-in-password-caption", "account.signin.password"},
      {"sign-in-divider", "account.signin.divider"},
      {"sign-in-register-caption", "account.signin.register_caption"},
      {Names::SubmitButton, "account.signin.submit"},
      {Names::BrowserButton, "account.signin.browser"},
      {Names::PkceButton, "account.signin.pkce"},
      {Names::ForgotButton, "account.signin.forgot"},
      {Names::RegisterButton, "account.signin.register"},
      {Names::SupportButton, "account.signin.support"},
      {Names::RevealButton, "account.signin.reveal"},
      {kBrowserWaitText, "account.overlay.browser"},
      {kBrowserWaitCancel, "account.browser_wait.cancel"},
  }};
  static constexpr std::string_view kEmailPlaceholderKey = "account.signin.email_placeholder";
  static constexpr std::string_view kEmailPlaceholderFallback = "name@example.org";
  static constexpr std::string_view kPasswordPlaceholderKey = "account.signin.password_placeholder";
  static constexpr std::string_view kPasswordPlaceholderFallback = "Your password";
  static constexpr std::string_view kInvalidEmailKey = "account.form.email.invalid";
  static constexpr std::string_view kInvalidEmailFallback = "Please enter a valid e-mail address.";
  // The extra lift above an on-screen keyboard.
  static constexpr float kKeyboardOffset = 32.0f;

  // The trimmed e-mail and the password exactly as typed.
  engine::Event<const std::string&, const std::string&> EmailSignInSubmitted;
  engine::Event<> BrowserSignInClicked;
  engine::Event<> PkceSignInClicked;
  engine::Event<> ForgotPasswordClicked;
  engine::Event<> RegisterClicked;
  engine::Event<> BackClicked;
  engine::Event<> SupportClicked;

  void OnEnable() override;

  // Resets the form: no error, empty fields, password masked, submit off.
  void Show();
  void SetBrowserButtonVisible(bool visible);
  void SetPkceButtonVisible(bool visible);
  // Checks the field's e-mail and shows or clears the invalid-e-mail text.
  bool ValidateEmail();

 protected:
  std::string_view Table() const override;
  void ApplyTexts() override;

 private:
  void NormalizeEmail();
  void OnEmailChanged(const std::string& value);
  void OnEmailFocus(bool focused);
  void OnSubmit();
  void UpdateSubmit();
  void UpdatePlaceholders();
  void ApplyButtonVisibility();

  std::shared_ptr<engine::ui::TextField> email_, password_;
  std::shared_ptr<engine::ui::Button> submit_, browser_, pkce_;
  std::shared_ptr<engine::ui::Label> emailPlaceholder_, passwordPlaceholder_;
  bool emailPresent_ = false;
  bool emailCheckArmed_ = false;
  bool passwordRevealed_ = false;
  // What the presenter chose; applied again to a rebuilt tree.
  bool browserVisible_ = true, pkceVisible_ = true;
};

}  // namespace velmora
