#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "account/AccountFormView.h"
#include "engine/core/Event.h"

namespace velmora {

// The registration form: name, e-mail and password, checked on every
// change; the create-account button is usable only for a valid form. Beside
// it the browser sign-in that applies (the presenter chooses), the way to
// the sign-in screen and to support, a subtitle, a divider and a notice.
class RegistrationView : public AccountFormView {
 public:
  struct Names {
    static constexpr std::string_view NameField = "register-name";
    static constexpr std::string_view EmailField = "register-email";
    static constexpr std::string_view PasswordField = "register-password";
    static constexpr std::string_view SubmitButton = "register-submit";
    static constexpr std::string_view RevealButton = "register-reveal";
    static constexpr std::string_view SignInButton = "register-sign-in";
    static constexpr std::string_view BrowserButton = "register-browser";
    static constexpr std::string_view PkceButton = "register-pkce";
    static constexpr std::string_view SupportButton = "register-support";
    static constexpr std::string_view BackButton = "back-button";
    static constexpr std::string_view ErrorLabel = "register-error";
    static constexpr std::string_view TitleLabel = "register-title";
    static constexpr std::string_view SubtitleLabel = "register-subtitle";
    static constexpr std::string_view DividerLabel = "register-divider";
    static constexpr std::string_view NoticeLabel = "register-notice";
    static constexpr std::string_view NamePlaceholder = "register-name-placeholder";
    static constexpr std::string_view EmailPlaceholder = "register-email-placeholder";
    static constexpr std::string_view PasswordPlaceholder = "register-password-placeholder";
  };
  static constexpr std::array<TextKey, 14> kTexts = {{
      {Names::SubtitleLabel, "forms.register.subtitle"},
      {Names::DividerLabel, "forms.register.divider"},
      {Names::NoticeLabel, "forms.register.notice"},
      {"register-name-caption", "forms.register.name"},
      {"register-email-caption", "forms.register.email"},
      {"register-password-caption", "forms.register.password"},
      {Names::SubmitButton, "forms.register.submit"},
      {Names::RevealButton, "forms.register.reveal"},
      {Names::SignInButton, "forms.register.sign_in"},
      {Names::BrowserButton, "forms.register.browser"},
      {Names::PkceButton, "forms.register.pkce"},
      {Names::SupportButton, "forms.register.support"},
      {kBrowserWaitText, "forms.register.browser_wait"},
      {kBrowserWaitCancel, "forms.register.browser_wait_cancel"},
  }};
  static constexpr std::string_view kTitleKey = "forms.register.title";
  // The e-mail placeholder is the forms' shared one.
  static constexpr std::string_view kNamePlaceholderKey = "forms.register.name_placeholder";
  static constexpr std::string_view kEmailPlaceholderKey = "forms.email_placeholder";
  static constexpr std::string_view kPasswordPlaceholderKey = "forms.register.password_placeholder";
  static constexpr float kKeyboardOffset = 32.0f;

  // The title as shown: every run of white space (line breaks included) is
  // one space, and none stands at either end.
  static std::string CleanTitle(std::string_view text);

  // What the form's values allow: the message keys in order, which fields
  // are marked invalid, and whether the request may be sent. Empty fields
  // show nothing but keep the button off.
  struct Check {
    std::vector<std::string_view> messageKeys;
    bool nameInvalid = false, emailInvalid = false, passwordInvalid = false;
    bool canSubmit = false;
  };
  static Check Validate(std::string_view name, std::string_view email, std::string_view password);

  engine::Event<const std::string&, const std::string&, const std::string&> SignUpRequested;
  engine::Event<> BrowserSignInRequested;
  engine::Event<> PkceSignInRequested;
  engine::Event<> SignInInsteadRequested;
  engine::Event<> SupportRequested;
  engine::Event<> BackRequested;

  void OnEnable() override;
  void Show();
  void SetBrowserButtonVisible(bool visible);
  void SetPkceButtonVisible(bool visible);
  bool IsBrowserButtonVisible() const { return browserVisible_; }
  bool IsPkceButtonVisible() const { return pkceVisible_; }

 private:
  void ApplyTexts() override;
  void ValidateForm();
  void UpdatePlaceholders();

  std::shared_ptr<engine::ui::TextField> name_, email_, password_;
  std::shared_ptr<engine::ui::Label> namePlaceholder_, emailPlaceholder_, passwordPlaceholder_, titleLabel_;
  std::shared_ptr<engine::ui::Button> submit_, browser_, pkce_;
  bool revealed_ = false;
  // What the presenter chose; applied again to a rebuilt tree.
  bool browserVisible_ = true, pkceVisible_ = true;
};

}  // namespace velmora
