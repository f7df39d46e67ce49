#pragma once

#include <array>
#include <memory>
#include <utility>
#include <string_view>

#include "engine/core/Container.h"
#include "engine/ui/Button.h"
#include "ui/navigation/INavigationService.h"
#include "ui/screens/ScreenView.h"

namespace velmora {

// A small panel that invites a signed-out user to sign in or to create an
// account. It has no presenter: its two buttons open the sign-in and the
// registration screen through the navigation themselves.
class AccountPromptView : public ScreenView {
 public:
  static constexpr std::string_view kSignInButton = "account-prompt-sign-in";
  static constexpr std::string_view kRegisterButton = "account-prompt-register";
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kTexts = {{
      {"account-prompt-text", "account.prompt.text"},
      {kSignInButton, "account.prompt.sign_in"},
      {kRegisterButton, "account.prompt.register"},
  }};

  using Deps = engine::Inject<engine::InjectOptional<INavigationService>>;
  void Construct(std::shared_ptr<INavigationService> navigation) { navigation_ = std::move(navigation); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void BindElements();
  void OpenSignIn();
  void OpenRegistration();

  std::shared_ptr<INavigationService> navigation_;
  std::shared_ptr<engine::ui::Button> signInButton_;
  std::shared_ptr<engine::ui::Button> registerButton_;
  engine::EventToken signInToken_, registerToken_;
};

}  // namespace velmora
