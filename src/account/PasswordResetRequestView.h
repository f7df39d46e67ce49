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

// The first step of a password reset: the account's e-mail; the send
// button is usable only while the typed address is well formed.
class PasswordResetRequestView : public ScreenView {
 public:
  static constexpr std::string_view kTable = "AccountForms";
  struct Names {
    static constexpr std::string_view EmailField = "register-email";
    static constexpr std::string_view SendButton = "reset-send";
    static constexpr std::string_view BackButton = "back-button";
    static constexpr std::string_view ErrorLabel = "reset-error";
  };
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kTexts = {{
      {"reset-title", "forms.reset.title"},
      {"reset-subtitle", "forms.reset.subtitle"},
      {"reset-email-caption", "forms.register.email"},
      {Names::SendButton, "forms.reset.send"},
  }};

  engine::Event<const std::string&> ResetRequested;
  engine::Event<> BackRequested;

  void OnEnable() override;
  void OnDisable() override;
  void Show();
  void ShowError(const std::string& text);
  std::string ErrorText() const { return error_ ? error_->Text() : std::string(); }
  std::string ResolveText(std::string_view key, std::string_view fallback) const;

 private:
  void Bind(const std::shared_ptr<engine::ui::Button>& button, std::function<void()> action);
  void Unbind();
  void UpdateSend();

  std::shared_ptr<engine::ui::TextField> email_;
  std::shared_ptr<engine::ui::Button> send_;
  std::shared_ptr<engine::ui::Label> error_;
  engine::ui::CallbackId fieldCallback_{};
  struct Binding {
    std::shared_ptr<engine::ui::Button> button;
    engine::EventToken token;
  };
  std::vector<Binding> bindings_;
};

}  // namespace velmora
