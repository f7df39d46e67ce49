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

// The last form of a password reset: the new password typed twice, checked
// on every change; save is usable only when both agree and the password is
// acceptable.
class NewPasswordView : public ScreenView {
 public:
  static constexpr std::string_view kTable = "AccountForms";
  static constexpr std::string_view kInvalidClass = "form-field--invalid";
  struct Names {
    static constexpr std::string_view PasswordField = "new-password";
    static constexpr std::string_view RepeatField = "new-password-repeat";
    static constexpr std::string_view SaveButton = "new-password-save";
    static constexpr std::string_view RevealButton = "new-password-reveal";
    static constexpr std::string_view RepeatRevealButton = "new-password-repeat-reveal";
    static constexpr std::string_view CloseButton = "close-button";
    static constexpr std::string_view ErrorLabel = "new-password-error";
  };
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kTexts = {{
      {"new-password-title", "forms.new_password.title"},
      {"new-password-subtitle", "forms.new_password.subtitle"},
      {"new-password-caption", "forms.new_password.password"},
      {"new-password-repeat-caption", "forms.new_password.repeat"},
      {Names::SaveButton, "forms.new_password.save"},
      {Names::RevealButton, "forms.register.reveal"},
      {Names::RepeatRevealButton, "forms.register.reveal"},
  }};

  // What the two values allow: the message key (empty for none), which
  // field is marked, and whether save is usable. The first rule that
  // applies decides.
  struct Check {
    std::string_view messageKey;
    bool passwordInvalid = false, repeatInvalid = false;
    bool canSave = false;
  };
  static Check Validate(std::string_view password, std::string_view repeat);
  static std::string_view Fallback(std::string_view key);

  engine::Event<const std::string&> PasswordSubmitted;

  void OnEnable() override;
  void OnDisable() override;
  void Show();
  void ShowError(const std::string& text);
  std::string ErrorText() const { return error_ ? error_->Text() : std::string(); }
  std::string ResolveText(std::string_view key, std::string_view fallback) const;

 private:
  void ValidatePasswords();
  std::string Value(const std::shared_ptr<engine::ui::TextField>& field) const;
  void Bind(const std::shared_ptr<engine::ui::Button>& button, std::function<void()> action);
  void Unbind();

  std::shared_ptr<engine::ui::TextField> password_, repeat_;
  std::shared_ptr<engine::ui::Button> save_;
  std::shared_ptr<engine::ui::Label> error_;
  bool passwordRevealed_ = false, repeatRevealed_ = false;
  struct Binding {
    std::shared_ptr<engine::ui::Button> button;
    engine::EventToken token;
  };
  std::vector<Binding> bindings_;
  std::vector<std::pair<std::shared_ptr<engine::ui::TextField>, engine::ui::CallbackId>> fieldCallbacks_;
};

}  // namespace velmora
