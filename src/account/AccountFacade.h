#pragma once

#include <memory>
#include <string_view>

#include "account/IAccountFacade.h"
#include "account/IAuthService.h"
#include "backend/UserRecord.h"
#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "app/analytics/IAnalyticsService.h"

namespace velmora {

// Signs in through the authentication service, turns the outcome into a
// SignInResult (a refusal classified by the service's last error code) and
// identifies a signed-in user to analytics. Nothing escapes: a failure is
// logged and returned as the Exception kind.
class AccountFacade final : public IAccountFacade {
 public:
  // The sign-in method words of an account that a browser sign-in created.
  static constexpr std::string_view kBrowserAccountEvent = "browser";
  static constexpr std::string_view kPkceAccountEvent = "browser_pkce";

  using Deps = engine::Inject<ILogService, IAuthService, IAnalyticsService>;
  AccountFacade(std::shared_ptr<ILogService> log, std::shared_ptr<IAuthService> auth,
                std::shared_ptr<IAnalyticsService> analytics);

  engine::Task<SignInResult> SignInWithEmailAsync(std::string email, std::string password) override;
  engine::Task<SignInResult> SignInWithBrowserAsync() override;
  engine::Task<SignInResult> SignInWithPkceAsync() override;

  // Code B is tested first; only whole codes count, in any letter case.
  SignInFailureKind ClassifyFailure() const;

 private:
  void IdentifyAnalyticsUser(const std::shared_ptr<const UserRecord>& profile);
  void ReportAccountEvent(std::string_view value);

  std::shared_ptr<ILogService> log_;
  std::shared_ptr<IAuthService> auth_;
  std::shared_ptr<IAnalyticsService> analytics_;
};

}  // namespace velmora
