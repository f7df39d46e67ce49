#include "backend/BannerApiClient.h"

#include "app/host/AppConstants.h"
#include "app/host/Device.h"
#include "app/logging/ILogService.h"
#include "app/logging/LogRedaction.h"
#include "app/settings/ISettingsService.h"
#include "backend/IApiHttpClient.h"
#include "engine/core/Text.h"
#include "engine/core/TextNumber.h"

namespace velmora {

BannerApiClient::BannerApiClient(std::shared_ptr<ILogService> log, std::shared_ptr<IApiHttpClient> http,
                                 std::shared_ptr<ISettingsService> settings,
                                 std::shared_ptr<BackendAddresses> addresses)
    : log_(std::move(log)), http_(std::move(http)), settings_(std::move(settings)), addresses_(std::move(addresses)) {}

engine::Task<std::optional<BannerResponse>> BannerApiClient::FetchBannerAsync() {
  auto self = engine::KeepAlive(this);
  std::string failure;
  try {
    co_return co_await FetchCoreAsync();
  } catch (const std::exception& e) {
    failure = e.what();
  }
  log_->Error("Fetching the banner failed: " + failure);
  co_return std::nullopt;
}

engine::Task<std::optional<BannerResponse>> BannerApiClient::FetchCoreAsync() {
  BannerRequest request{std::string(kPlatformName), AppConstants::GetAppVersionNumber(), settings_->GetNumberA(),
                        device::GetDeviceId()};
  log_->Info("Banner request: platform " + request.Platform + ", version " +
             engine::text::ToInvariantString(request.AppVersionNumber) + ", last banner " +
             std::to_string(request.LastBannerId));
  auto result = co_await http_->SendJsonAsync<std::optional<BannerResponse>>(addresses_->BannerUrl, "POST", request);
  if (!result.IsSuccess()) {
    log_->Warning("No banner: " + LogRedaction::Redact(result.Error()) + " (kind " +
                  std::to_string(static_cast<int>(result.ErrorKind())) + ")");
    co_return std::nullopt;
  }
  const auto& banner = result.Value();
  if (!banner || banner->Id.empty()) {
    log_->Info("No banner offered");
    co_return std::nullopt;
  }
  auto id = engine::text::TryParseInt(banner->Id);
  if (!id) {
    log_->Warning("The banner id \"" + banner->Id + "\" is not a number");
    co_return std::nullopt;
  }
  const auto stored = settings_->GetNumberA();
  log_->Info("Banner " + std::to_string(*id) + ", last shown " + std::to_string(stored));
  if (stored == 0 && banner->Closable) {
    co_await SaveBannerIdAsync(*id);
    log_->Info("First start: banner " + std::to_string(*id) + " recorded as seen");
    co_return std::nullopt;
  }
  if (!banner->Closable) {
    log_->Info("Banner " + std::to_string(*id) + " is shown on every start");
    co_return banner;
  }
  if (*id > stored) {
    co_await SaveBannerIdAsync(*id);
    log_->Info("Banner " + std::to_string(*id) + " is new");
    co_return banner;
  }
  log_->Info("Banner " + std::to_string(*id) + " was shown already");
  co_return std::nullopt;
}

engine::Task<void> BannerApiClient::SaveBannerIdAsync(std::int32_t id) {
  settings_->SetNumberA(id);
  co_await settings_->SaveSettingsAsync();
}

}  // namespace velmora
