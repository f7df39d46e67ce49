#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "account/IAuthService.h"
#include "account/IPasswordResetService.h"
#include "account/IPendingAccountRecord.h"
#include "account/IProviderTokenExchange.h"
#include "account/IRegistrationService.h"
#include "account/VerificationCodeView.h"
#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "ui/navigation/INavigationService.h"
#include "ui/overlay/ILoadingOverlay.h"
#include "ui/status/IStatusPanel.h"
#include "ui/screens/ScreenPresenter.h"
#include "ui/screens/ScreenRegistry.h"

namespace velmora {

// The code screen's presenter. The pending record's purpose says which flow
// the code serves: a registration is confirmed (home opens, history
// cleared), a reset code is checked (the new-password screen opens). Every
// opening locks the resend button for its countdown.
class VerificationCodePresenter : public ScreenPresenter {
 public:
  static constexpr std::string_view kNewPasswordScreen = "NewPasswordView";
  static constexpr std::string_view kCheckingOverlay = "forms.code.checking";
  static constexpr std::string_view kResendingOverlay = "forms.code.resending";

  using Deps = engine::Inject<INavigationService, engine::InjectArg<std::shared_ptr<VerificationCodeView>>,
                              IPendingAccountRecord, IRegistrationService, IPasswordResetService,
                              IProviderTokenExchange, ILoadingOverlay, ILogService,
                              engine::InjectOptional<ScreenRegistry>, engine::InjectOptional<IStatusPanel>,
                              engine::InjectOptional<IAuthService>>;
  VerificationCodePresenter(std::shared_ptr<INavigationService> navigation, std::shared_ptr<VerificationCodeView> view,
                            std::shared_ptr<IPendingAccountRecord> record,
                            std::shared_ptr<IRegistrationService> registration,
                            std::shared_ptr<IPasswordResetService> reset, std::shared_ptr<IProviderTokenExchange> codes,
                            std::shared_ptr<ILoadingOverlay> overlay, std::shared_ptr<ILogService> log,
                            std::shared_ptr<ScreenRegistry> registry, std::shared_ptr<IStatusPanel> status = nullptr,
                            std::shared_ptr<IAuthService> auth = nullptr);

  void Open(const ScreenArgs& args) override;
  void Close() override;

  engine::Task<void> OnCodeSubmittedAsync(std::string code);
  engine::Task<void> OnResendAsync();
  void RestartResendCountdown();

 protected:
  void OnDispose() override;

 private:
  engine::Task<void> ConfirmRegistrationAsync(std::string code);
  engine::Task<void> CheckResetCodeAsync(std::string code);
  // A code the backend will no longer take (used up by wrong tries, expired,
  // never sent): says so and readies the resend button; false for another
  // refusal.
  bool ShowCodeUsedUp();

  std::shared_ptr<VerificationCodeView> view_;
  std::shared_ptr<IPendingAccountRecord> record_;
  std::shared_ptr<IRegistrationService> registration_;
  std::shared_ptr<IPasswordResetService> reset_;
  std::shared_ptr<IProviderTokenExchange> codes_;
  std::shared_ptr<ILoadingOverlay> overlay_;
  std::shared_ptr<ScreenRegistry> registry_;
  std::shared_ptr<IStatusPanel> status_;
  std::shared_ptr<IAuthService> auth_;
  engine::EventToken tokens_[3];
  bool busy_ = false;
};

}  // namespace velmora
