#pragma once

#include <memory>

#include "account/PasswordChangedView.h"
#include "app/logging/ILogService.h"
#include "backend/IUserStateService.h"
#include "engine/core/Container.h"
#include "ui/navigation/INavigationService.h"
#include "ui/screens/ScreenPresenter.h"
#include "ui/screens/ScreenRegistry.h"

namespace velmora {

// Leaves the reset with the history cleared: home when the new password
// signed the user in, the sign-in screen when it did not.
class PasswordChangedPresenter : public ScreenPresenter {
 public:
  using Deps = engine::Inject<INavigationService, engine::InjectArg<std::shared_ptr<PasswordChangedView>>,
                              IUserStateService, ILogService, engine::InjectOptional<ScreenRegistry>>;
  PasswordChangedPresenter(std::shared_ptr<INavigationService> navigation, std::shared_ptr<PasswordChangedView> view,
                           std::shared_ptr<IUserStateService> userState, std::shared_ptr<ILogService> log,
                           std::shared_ptr<ScreenRegistry> registry);

  void Open(const ScreenArgs& args) override;
  void Close() override;
  void OnContinue();

 protected:
  void OnDispose() override;

 private:
  std::shared_ptr<PasswordChangedView> view_;
  std::shared_ptr<IUserStateService> userState_;
  std::shared_ptr<ScreenRegistry> registry_;
  engine::EventToken token_{};
};

}  // namespace velmora
