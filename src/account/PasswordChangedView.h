#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "ui/screens/ScreenView.h"

namespace velmora {

// The end of a password reset: a message that the password was changed and
// one button to go on.
class PasswordChangedView : public ScreenView {
 public:
  static constexpr std::string_view kTable = "AccountForms";
  struct Names {
    static constexpr std::string_view ContinueButton = "code-confirm";
    static constexpr std::string_view MessageLabel = "password-changed-message";
  };
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kTexts = {{
      {Names::MessageLabel, "forms.password_changed.message"},
      {Names::ContinueButton, "forms.password_changed.continue"},
  }};

  engine::Event<> ContinueClicked;

  void OnEnable() override;
  void OnDisable() override;
  void Show();

 private:
  void ApplyTexts();

  std::shared_ptr<engine::ui::Button> continue_;
  engine::EventToken token_{};
};

}  // namespace velmora
