#pragma once

#include <memory>

#include "backend/BackendAddresses.h"
#include "backend/IBannerEventApi.h"
#include "engine/core/Container.h"

namespace velmora {

class IApiHttpClient;
class IAuthTokenProvider;
class ILogService;

// Posts banner events to the banner service's event address with the
// signed-in user's bearer token; without a signed-in user nothing is sent.
class BannerEventClient : public IBannerEventApi, public std::enable_shared_from_this<BannerEventClient> {
 public:
  using Deps = engine::Inject<IApiHttpClient, engine::InjectOptional<IAuthTokenProvider>, ILogService, BackendAddresses>;

  BannerEventClient(std::shared_ptr<IApiHttpClient> http, std::shared_ptr<IAuthTokenProvider> tokens,
                    std::shared_ptr<ILogService> log, std::shared_ptr<BackendAddresses> addresses);

  engine::Task<void> ReportEventAsync(std::int32_t bannerId, std::string eventName) override;

 private:
  std::shared_ptr<IApiHttpClient> http_;
  std::shared_ptr<IAuthTokenProvider> tokens_;
  std::shared_ptr<ILogService> log_;
  std::shared_ptr<BackendAddresses> addresses_;
};

}  // namespace velmora
