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

// The last form of a password reset: the new password typed twice, checked
// on every change; save is usable only when both agree and the password is
// acceptable.
class NewPasswordView : public AccountFormView {
 public:
  struct Names {
    static constexpr std::string_view PasswordField = "new-password";
    static constexpr std::string_view RepeatField = "new-password-repeat";
    static constexpr std::string_view SaveButton = "new-password-save";
    static constexpr std::string_view RevealButton = "new-password-reveal";
    static constexpr std::string_view RepeatRevealButton = "new-password-repeat-reveal";
    static constexpr std::string_view CloseButton = "close-button";
    static constexpr std::string_view ErrorLabel = "new-password-error";
    static constexpr std::string_view TitleLabel = "new-password-title";
  };
  static constexpr std::string_view kPasswordPlaceholderKey = "forms.new_password.placeholder";
  static constexpr std::string_view kRepeatPlaceholderKey = "forms.new_password.repeat_placeholder";
  static constexpr std::array<TextKey, 7> kTexts = {{
      {Names::TitleLabel, "forms.new_password.title"},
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
  void Show();

 private:
  void ValidatePasswords();
  void UpdatePlaceholders();
  void ApplyTexts() override;

  std::shared_ptr<engine::ui::TextField> password_, repeat_;
  std::shared_ptr<engine::ui::Label> passwordPlaceholder_, repeatPlaceholder_;
  std::shared_ptr<engine::ui::Button> save_;
  bool passwordRevealed_ = false, repeatRevealed_ = false;
};

}  // namespace velmora
