#include "backend/BannerEventClient.h"

#include "app/logging/ILogService.h"
#include "app/logging/LogRedaction.h"
#include "backend/BackendRecords.h"
#include "backend/IApiHttpClient.h"
#include "backend/IAuthTokenProvider.h"

namespace velmora {

BannerEventClient::BannerEventClient(std::shared_ptr<IApiHttpClient> http, std::shared_ptr<IAuthTokenProvider> tokens,
                                     std::shared_ptr<ILogService> log, std::shared_ptr<BackendAddresses> addresses)
    : http_(std::move(http)), tokens_(std::move(tokens)), log_(std::move(log)), addresses_(std::move(addresses)) {}

engine::Task<void> BannerEventClient::ReportEventAsync(std::int32_t bannerId, std::string eventName) {
  auto self = engine::KeepAlive(this);
  std::string failure;
  try {
    // Without a session the provider has no token to give.
    std::string token;
    if (tokens_ && tokens_->HasSession()) token = co_await tokens_->GetAccessTokenAsync();
    if (token.empty()) {
      log_->Info("No signed-in user: banner event " + eventName + " not sent");
      co_return;
    }
    auto result = co_await http_->SendJsonAsync<engine::json::Json>(
        addresses_->BannerEventUrl, "POST", BannerEvent{bannerId, eventName, std::string(kPlatformName)}, token);
    if (!result.IsSuccess()) log_->Warning("The banner event was not accepted: " + LogRedaction::Redact(result.Error()));
    co_return;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  log_->Warning("The banner event could not be sent: " + failure);
}

}  // namespace velmora
