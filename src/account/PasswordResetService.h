#pragma once

#include <memory>

#include "account/IAccountFacade.h"
#include "account/IAuthService.h"
#include "account/ILocalAccountStore.h"
#include "account/IPasswordResetService.h"
#include "account/IProviderTokenExchange.h"
#include "app/logging/ILogService.h"
#include "engine/core/Container.h"

namespace velmora {

// The password reset over the authentication service: the code request
// (only for a registered e-mail), the code check, which keeps the accepted
// code in the local account store, and the new password, followed by a
// sign-in with it.
class PasswordResetService final : public IPasswordResetService {
 public:
  using Deps = engine::Inject<IAuthService, IAccountFacade, IProviderTokenExchange, ILocalAccountStore, ILogService>;
  PasswordResetService(std::shared_ptr<IAuthService> auth, std::shared_ptr<IAccountFacade> account,
                       std::shared_ptr<IProviderTokenExchange> codes, std::shared_ptr<ILocalAccountStore> store,
                       std::shared_ptr<ILogService> log);

  engine::Task<ResetRequestResult> RequestResetAsync(std::string email) override;
  engine::Task<CodeCheckResult> VerifyCodeAsync(std::string code) override;
  engine::Task<NewPasswordResult> SetNewPasswordAsync(std::string newPassword) override;

 private:
  std::shared_ptr<IAuthService> auth_;
  std::shared_ptr<IAccountFacade> account_;
  std::shared_ptr<IProviderTokenExchange> codes_;
  std::shared_ptr<ILocalAccountStore> store_;
  std::shared_ptr<ILogService> log_;
};

}  // namespace velmora
