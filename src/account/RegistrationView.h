#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextField.h"
#include "ui/screens/ScreenView.h"

namespace velmora {

// The registration form: name, e-mail and password, checked on every
// change; the create-account button is usable only for a valid form.
class RegistrationView : public ScreenView {
 public:
  static constexpr std::string_view kTable = "AccountForms";
  static constexpr std::string_view kInvalidClass = "form-field--invalid";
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
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kTexts = {{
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
  void OnDisable() override;
  void Show();
  void ShowError(const std::string& text);
  std::string ErrorText() const { return error_ ? error_->Text() : std::string(); }
  std::string ResolveText(std::string_view key, std::string_view fallback) const;

 private:
  void ValidateForm();
  std::string Value(const std::shared_ptr<engine::ui::TextField>& field) const;
  void Bind(const std::shared_ptr<engine::ui::Button>& button, std::function<void()> action);
  void Unbind();

  std::shared_ptr<engine::ui::TextField> name_, email_, password_;
  std::shared_ptr<engine::ui::Button> submit_;
  std::shared_ptr<engine::ui::Label> error_;
  bool revealed_ = false;
  struct Binding {
    std::shared_ptr<engine::ui::Button> button;
    engine::EventToken token;
  };
  std::vector<Binding> bindings_;
  std::vector<std::pair<std::shared_ptr<engine::ui::TextField>, engine::ui::CallbackId>> fieldCallbacks_;
};

}  // namespace velmora
