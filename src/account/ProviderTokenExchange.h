#pragma once

#include <memory>

#include "account/ILocalAccountStore.h"
#include "account/IProviderTokenExchange.h"
#include "app/logging/ILogService.h"
#include "backend/IBackendApi.h"
#include "engine/core/Container.h"

namespace velmora {

// Remembers the pending registration or reset in the local account store,
// then asks the backend to e-mail the code. A refusal is logged (at error
// level for an exception or a server error) and reported as false.
class ProviderTokenExchange final : public IProviderTokenExchange {
 public:
  using Deps = engine::Inject<ILocalAccountStore, IBackendApi, ILogService>;
  ProviderTokenExchange(std::shared_ptr<ILocalAccountStore> store, std::shared_ptr<IBackendApi> backend,
                        std::shared_ptr<ILogService> log);

  engine::Task<bool> RequestEmailCodeAsync(std::string email, SignInProvider purpose, std::optional<std::string> name,
                                           std::optional<std::string> password) override;

 private:
  std::shared_ptr<ILocalAccountStore> store_;
  std::shared_ptr<IBackendApi> backend_;
  std::shared_ptr<ILogService> log_;
};

}  // namespace velmora
