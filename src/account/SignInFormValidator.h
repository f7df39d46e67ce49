#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Container.h"
#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/canvas/InputField.h"
#include "engine/ui/canvas/Selectable.h"
#include "engine/ui/canvas/Text.h"
#include "ui/localization/ILocalizationService.h"

namespace velmora {

// Checks a canvas sign-in form while the user types: the submit button is
// interactable only for a well-formed e-mail and a non-blank password; a
// malformed e-mail left by end of editing shows one message in the label.
class SignInFormValidator : public engine::MonoBehaviour {
 public:
  static constexpr std::string_view kInvalidEmailKey = "account.form.email.invalid";

  using Deps = engine::Inject<engine::InjectOptional<ILocalizationService>>;
  void Construct(std::shared_ptr<ILocalizationService> localization) { localization_ = std::move(localization); }

  // The form's parts, set by whoever builds the form.
  std::shared_ptr<engine::canvas::InputField> emailField;
  std::shared_ptr<engine::canvas::InputField> passwordField;
  std::shared_ptr<engine::canvas::Selectable> submitButton;
  std::shared_ptr<engine::canvas::Text> errorLabel;

  // Text over the field's length limit (FieldLimits) is refused.
  static bool IsValidEmail(std::string_view text);

  void Start() override;
  void OnDestroy() override;
  void Validate();
  void ClearError();
  void ClearErrorIfShowing(const std::string& text);
  void SetError(const std::string& text);

 private:
  void OnEmailChanged(const std::string& text);
  void OnEmailEndEdit(const std::string& text);
  std::string InvalidEmailMessage() const;

  std::shared_ptr<ILocalizationService> localization_;
  engine::EventToken emailChanged_;
  engine::EventToken emailEndEdit_;
  engine::EventToken passwordChanged_;
};

}  // namespace velmora
