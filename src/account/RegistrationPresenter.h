#pragma once

#include <memory>
#include <string>

#include "account/BrowserSignInWait.h"
#include "account/IAccountFacade.h"
#include "account/IRegistrationService.h"
#include "account/RegistrationView.h"
#include "app/logging/ILogService.h"
#include "backend/IUserStateService.h"
#include "engine/core/Container.h"
#include "telemetry/support/ISupportService.h"
#include "ui/navigation/INavigationService.h"
#include "ui/overlay/ILoadingOverlay.h"
#include "ui/screens/ScreenPresenter.h"
#include "ui/screens/ScreenRegistry.h"

namespace velmora {

// The registration form's presenter: a valid form asks for the e-mail
// code behind the loading overlay; once it is sent the code screen opens.
// The browser sign-in that applies to the user's region signs in instead
// (behind the form's waiting card, which the user can cancel) and leads
// home; support opens the support page.
class RegistrationPresenter : public ScreenPresenter {
 public:
  static constexpr std::string_view kCodeScreen = "VerificationCodeView";

  using Deps = engine::Inject<INavigationService, engine::InjectArg<std::shared_ptr<RegistrationView>>,
                              IRegistrationService, IUserStateService, ILoadingOverlay, ILogService,
                              engine::InjectOptional<ScreenRegistry>, engine::InjectOptional<IAccountFacade>,
                              engine::InjectOptional<ISupportService>, engine::InjectOptional<ILoopbackSignIn>,
                              engine::InjectOptional<IPkceSignIn>>;
  RegistrationPresenter(std::shared_ptr<INavigationService> navigation, std::shared_ptr<RegistrationView> view,
                        std::shared_ptr<IRegistrationService> registration,
                        std::shared_ptr<IUserStateService> userState, std::shared_ptr<ILoadingOverlay> overlay,
                        std::shared_ptr<ILogService> log, std::shared_ptr<ScreenRegistry> registry,
                        std::shared_ptr<IAccountFacade> account = nullptr,
                        std::shared_ptr<ISupportService> support = nullptr,
                        std::shared_ptr<ILoopbackSignIn> loopback = nullptr, std::shared_ptr<IPkceSignIn> pkce = nullptr);

  void Open(const ScreenArgs& args) override;
  void Close() override;
  engine::Task<void> OnSignUpAsync(std::string name, std::string email, std::string password);
  engine::Task<void> OnBrowserSignInAsync();
  engine::Task<void> OnPkceSignInAsync();

 protected:
  void OnDispose() override;

 private:
  bool SignedIn() const;
  void FinishRegistration();

  std::shared_ptr<RegistrationView> view_;
  std::shared_ptr<IRegistrationService> registration_;
  std::shared_ptr<IUserStateService> userState_;
  std::shared_ptr<ILoadingOverlay> overlay_;
  std::shared_ptr<ScreenRegistry> registry_;
  std::shared_ptr<IAccountFacade> account_;
  std::shared_ptr<ISupportService> support_;
  BrowserSignInWait wait_;
  engine::EventToken tokens_[7];
};

}  // namespace velmora
