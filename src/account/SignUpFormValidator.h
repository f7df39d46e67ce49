#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Container.h"
#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/canvas/InputField.h"
#include "engine/ui/canvas/Selectable.h"
#include "engine/ui/canvas/Text.h"
#include "ui/localization/ILocalizationService.h"

namespace velmora {

// Checks a canvas sign-up form (name, e-mail, password) when a field's
// editing ends; a field that failed once is checked again on every change.
// Messages go into the first free labels, in order; the submit button is
// interactable only for a complete, valid form.
class SignUpFormValidator : public engine::MonoBehaviour {
 public:
  static constexpr std::string_view kInvalidEmailKey = "account.signup.email.invalid";
  static constexpr std::string_view kPasswordTooShortKey = "account.signup.password.short";
  static constexpr std::string_view kPasswordPatternKey = "account.signup.password.pattern";
  static constexpr std::string_view kPasswordTooLongKey = "account.signup.password.long";
  static constexpr std::size_t kMinimumPasswordLength = 8;

  struct PasswordCheck {
    bool ok = false;
    std::vector<std::string> messageKeys;
  };

  using Deps = engine::Inject<engine::InjectOptional<ILocalizationService>>;
  void Construct(std::shared_ptr<ILocalizationService> localization) { localization_ = std::move(localization); }

  std::shared_ptr<engine::canvas::InputField> nameField;
  std::shared_ptr<engine::canvas::InputField> emailField;
  std::shared_ptr<engine::canvas::InputField> passwordField;
  std::shared_ptr<engine::canvas::Selectable> submitButton;
  std::vector<std::shared_ptr<engine::canvas::Text>> errorLabels;

  // Text over the field's length limit (FieldLimits) is refused.
  static bool IsValidEmail(std::string_view text);
  // The too-long key alone, or the too-short key and the pattern key (each
  // when it applies, in this order).
  static PasswordCheck ValidatePassword(std::string_view text);

  void Start() override;
  void OnDestroy() override;
  void CheckEmail(const std::string& text);
  void CheckPassword(const std::string& text);
  void Validate();
  int ClearAllErrors();
  void ClearErrorText(const std::string& text);
  void ShowErrorText(const std::string& text);

  bool EmailLiveCheckOn() const { return emailLive_; }
  bool PasswordLiveCheckOn() const { return passwordLive_; }

 private:
  static bool HasLetterAndDigit(std::string_view text);
  std::string Message(std::string_view key) const;
  void Unsubscribe();

  std::shared_ptr<ILocalizationService> localization_;
  bool emailLive_ = false;
  bool passwordLive_ = false;
  engine::EventToken nameEnd_, emailEnd_, passwordEnd_, emailLiveToken_, passwordLiveToken_;
};

}  // namespace velmora
