#pragma once

#include <memory>

#include "backend/BackendAddresses.h"
#include "backend/IBannerApi.h"
#include "engine/core/Container.h"

namespace velmora {

class IApiHttpClient;
class ILogService;
class ISettingsService;

// Asks the banner service for the banner to show at start-up and applies the
// show-once rule: a banner that is not closable shows on every start; a
// closable one shows once, when its id is above the last one recorded, and
// on the very first start it is recorded without being shown. The last id
// is kept in the settings (NumberA).
class BannerApiClient : public IBannerApi, public std::enable_shared_from_this<BannerApiClient> {
 public:
  using Deps = engine::Inject<ILogService, IApiHttpClient, ISettingsService, BackendAddresses>;

  BannerApiClient(std::shared_ptr<ILogService> log, std::shared_ptr<IApiHttpClient> http,
                  std::shared_ptr<ISettingsService> settings, std::shared_ptr<BackendAddresses> addresses);

  engine::Task<std::optional<BannerResponse>> FetchBannerAsync() override;

 private:
  engine::Task<std::optional<BannerResponse>> FetchCoreAsync();
  engine::Task<void> SaveBannerIdAsync(std::int32_t id);

  std::shared_ptr<ILogService> log_;
  std::shared_ptr<IApiHttpClient> http_;
  std::shared_ptr<ISettingsService> settings_;
  std::shared_ptr<BackendAddresses> addresses_;
};

}  // namespace velmora
