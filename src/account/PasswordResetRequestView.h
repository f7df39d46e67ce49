/*
 * Declares the reset form as element names, text keys and two outgoing events; the lookups in
 * OnEnable and most rows of the text table share the same name constants, so a renamed element is
 * changed in one place.
 */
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

// The first step of a password reset: the account's e-mail; the send
// button is usable only while the address (without blanks round it) is well
// formed.
class PasswordResetRequestView : public AccountFormView {
 public:
  struct Names {
    static constexpr std::string_view EmailField = "register-email";
    static constexpr std::string_view SendButton = "reset-send";
    static constexpr std::string_view BackButton = "back-button";
    static constexpr std::string_view ErrorLabel = "reset-error";
    static constexpr std::string_view TitleLabel = "reset-title";
    static constexpr std::string_view EmailPlaceholder = "reset-email-placeholder";
  };
  static constexpr std::string_view kPlaceholderKey = "forms.reset.email_placeholder";
  static constexpr std::string_view kSharedPlaceholderKey = "forms.email_placeholder";
  static constexpr float kKeyboardOffset = 32.0f;
  // The row count is part of the array's type: a fifth row does not compile until the 4 is raised.
  static constexpr std::array<TextKey, 4> kTexts = {{
      {Names::TitleLabel, "forms.reset.title"},
      {"reset-subtitle", "forms.reset.subtitle"},
      {"reset-email-caption", "forms.register.email"},
      {Names::SendButton, "forms.reset.send"},
  }};

  // The argument refers to a temporary made for the call, so a handler that needs the address
  // later must copy it.
  engine::Event<const std::string&> ResetRequested;
  engine::Event<> BackRequested;

  void OnEnable() override;
  void Show();

 private:
  void UpdateSend();
  void ApplyTexts() override;

  // Null until OnEnable has found the form, hence the tests of email_ and send_ in Show and
  // UpdateSend.
  std::shared_ptr<engine::ui::TextField> email_;
  std::shared_ptr<engine::ui::Label> placeholder_;
  std::shared_ptr<engine::ui::Button> send_;
};

}  // namespace velmora
