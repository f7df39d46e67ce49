#pragma once

#include <memory>
#include <string>

#include "account/IRegistrationService.h"
#include "account/RegistrationView.h"
#include "app/logging/ILogService.h"
#include "backend/IUserStateService.h"
#include "engine/core/Container.h"
#include "ui/navigation/INavigationService.h"
#include "ui/overlay/ILoadingOverlay.h"
#include "ui/screens/ScreenPresenter.h"
#include "ui/screens/ScreenRegistry.h"

namespace velmora {

// The registration form's presenter: a valid form asks for the e-mail
// code behind the loading overlay; once it is sent the code screen opens.
class RegistrationPresenter : public ScreenPresenter {
 public:
  static constexpr std::string_view kCodeScreen = "VerificationCodeView";

  using Deps = engine::Inject<INavigationService, engine::InjectArg<std::shared_ptr<RegistrationView>>,
                              IRegistrationService, IUserStateService, ILoadingOverlay, ILogService,
                              engine::InjectOptional<ScreenRegistry>>;
  RegistrationPresenter(std::shared_ptr<INavigationService> navigation, std::shared_ptr<RegistrationView> view,
                        std::shared_ptr<IRegistrationService> registration,
                        std::shared_ptr<IUserStateService> userState, std::shared_ptr<ILoadingOverlay> overlay,
                        std::shared_ptr<ILogService> log, std::shared_ptr<ScreenRegistry> registry);

  void Open(const ScreenArgs& args) override;
  void Close() override;
  engine::Task<void> OnSignUpAsync(std::string name, std::string email, std::string password);

 protected:
  void OnDispose() override;

 private:
  std::shared_ptr<RegistrationView> view_;
  std::shared_ptr<IRegistrationService> registration_;
  std::shared_ptr<IUserStateService> userState_;
  std::shared_ptr<ILoadingOverlay> overlay_;
  std::shared_ptr<ScreenRegistry> registry_;
  engine::EventToken tokens_[3];
};

}  // namespace velmora
