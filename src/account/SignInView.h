#pragma once

#include <array>
#include <memory>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextField.h"
#include "ui/screens/ScreenView.h"

namespace velmora {

// The sign-in screen's view: e-mail and password with their submit button,
// the two browser sign-ins, the way to a password reset, to registration,
// back and to a support report, and one error label.
class SignInView : public ScreenView {
 public:
  struct Names {
    static constexpr std::string_view EmailField = "sign-in-email";
    static constexpr std::string_view PasswordField = "sign-in-password";
    static constexpr std::string_view SubmitButton = "sign-in-submit";
    static constexpr std::string_view BrowserButton = "sign-in-browser";
    static constexpr std::string_view PkceButton = "sign-in-pkce";
    static constexpr std::string_view ForgotButton = "sign-in-forgot";
    static constexpr std::string_view RegisterButton = "sign-in-register";
    static constexpr std::string_view BackButton = "back-button";
    static constexpr std::string_view SupportButton = "sign-in-support";
    static constexpr std::string_view ErrorLabel = "sign-in-error";
  };
  // Captions localized by name on every enable.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kTexts = {{
      {"sign-in-title", "account.signin.title"},
      {"sign-in-email-caption", "account.signin.email"},
      {"sign-in-password-caption", "account.signin.password"},
      {Names::SubmitButton, "account.signin.submit"},
      {Names::BrowserButton, "account.signin.browser"},
      {Names::PkceButton, "account.signin.pkce"},
      {Names::ForgotButton, "account.signin.forgot"},
      {Names::RegisterButton, "account.signin.register"},
      {Names::SupportButton, "account.signin.support"},
  }};

  engine::Event<const std::string&, const std::string&> EmailSignInSubmitted;
  engine::Event<> BrowserSignInClicked;
  engine::Event<> PkceSignInClicked;
  engine::Event<> ForgotPasswordClicked;
  engine::Event<> RegisterClicked;
  engine::Event<> BackClicked;
  engine::Event<> SupportClicked;

  void OnEnable() override;
  void OnDisable() override;

  // Shows the text in the error label; an empty text hides the label.
  void ShowError(const std::string& text);
  void Show() { ShowScreenView(); }
  std::string ErrorText() const { return error_ ? error_->Text() : std::string(); }

 private:
  void Bind(std::string_view name, std::function<void()> action);
  void Unbind();

  std::shared_ptr<engine::ui::TextField> email_, password_;
  std::shared_ptr<engine::ui::Label> error_;
  std::string pendingError_;
  struct Binding {
    std::shared_ptr<engine::ui::Button> button;
    engine::EventToken token;
  };
  std::vector<Binding> bindings_;
};

}  // namespace velmora
