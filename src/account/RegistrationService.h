#pragma once

#include <memory>

#include "account/IAccountRegistrar.h"
#include "account/IAuthService.h"
#include "account/IPendingAccountRecord.h"
#include "account/IProviderTokenExchange.h"
#include "account/IRegistrationService.h"
#include "app/analytics/IAnalyticsService.h"
#include "backend/IRegionService.h"
#include "engine/core/Container.h"

namespace velmora {

// E-mail registration over the pending account record: the start checks
// that no account has the e-mail and has the code mailed; the confirmation
// registers with the code, signs in and clears the pending record.
class RegistrationService final : public IRegistrationService {
 public:
  static constexpr std::string_view kSourceText = "app";
  static constexpr std::string_view kAnalyticsMethod = "email_registration";

  using Deps = engine::Inject<IAuthService, IAccountRegistrar, IProviderTokenExchange, IPendingAccountRecord,
                              IAnalyticsService, IRegionService>;
  RegistrationService(std::shared_ptr<IAuthService> auth, std::shared_ptr<IAccountRegistrar> registrar,
                      std::shared_ptr<IProviderTokenExchange> codes, std::shared_ptr<IPendingAccountRecord> record,
                      std::shared_ptr<IAnalyticsService> analytics, std::shared_ptr<IRegionService> region);

  engine::Task<RegistrationResult> StartRegistrationAsync(std::string name, std::string email,
                                                          std::string password) override;
  engine::Task<RegistrationResult> ConfirmRegistrationAsync(std::string code) override;

 private:
  std::string Region() const;

  std::shared_ptr<IAuthService> auth_;
  std::shared_ptr<IAccountRegistrar> registrar_;
  std::shared_ptr<IProviderTokenExchange> codes_;
  std::shared_ptr<IPendingAccountRecord> record_;
  std::shared_ptr<IAnalyticsService> analytics_;
  std::shared_ptr<IRegionService> region_;
};

}  // namespace velmora
