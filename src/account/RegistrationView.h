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
// change; the create-account button is usable only for a valid form.
class RegistrationView : public AccountFormView {
 public:
  struct Names {
    static constexpr std::string_view NameField = "register-name";
    static constexpr std::string_view EmailField = "register-email";
    static constexpr std::string_view PasswordField = "register-password";
    static constexpr std::string_view SubmitButton = "register-submit";
    static constexpr std::string_view RevealButton = "register-reveal";
    static constexpr std::string_view SignInButton = "register-sign-in";
    static constexpr std::string_view BackButton = "back-button";
    static constexpr std::string_view ErrorLabel = "register-error";
  };
  static constexpr std::array<TextKey, 7> kTexts = {{
      {"register-title", "forms.register.title"},
      {"register-name-caption", "forms.register.name"},
      {"register-email-caption", "forms.register.email"},
      {"register-password-caption", "forms.register.password"},
      {Names::SubmitButton, "forms.register.submit"},
      {Names::RevealButton, "forms.register.reveal"},
      {Names::SignInButton, "forms.register.sign_in"},
  }};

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
  engine::Event<> SignInInsteadRequested;
  engine::Event<> BackRequested;

  void OnEnable() override;
  void Show();

 private:
  void ValidateForm();

  std::shared_ptr<engine::ui::TextField> name_, email_, password_;
  std::shared_ptr<engine::ui::Button> submit_;
  bool revealed_ = false;
};

}  // namespace velmora
