#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "account/IPasswordResetService.h"
#include "account/NewPasswordView.h"
#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "ui/navigation/INavigationService.h"
#include "ui/screens/ScreenPresenter.h"

namespace velmora {

// Sets the typed password for the pending reset: once it is changed the
// password-changed page opens on top; a refusal opens the sign-in screen.
class NewPasswordPresenter : public ScreenPresenter {
 public:
  static constexpr std::string_view kChangedScreen = "PasswordChangedView";

  using Deps = engine::Inject<INavigationService, engine::InjectArg<std::shared_ptr<NewPasswordView>>,
                              IPasswordResetService, ILogService>;
  NewPasswordPresenter(std::shared_ptr<INavigationService> navigation, std::shared_ptr<NewPasswordView> view,
                       std::shared_ptr<IPasswordResetService> reset, std::shared_ptr<ILogService> log);

  void Open(const ScreenArgs& args) override;
  void Close() override;
  engine::Task<void> OnNewPasswordAsync(std::string password);

 protected:
  void OnDispose() override;

 private:
  std::shared_ptr<NewPasswordView> view_;
  std::shared_ptr<IPasswordResetService> reset_;
  engine::EventToken token_{};
};

}  // namespace velmora
