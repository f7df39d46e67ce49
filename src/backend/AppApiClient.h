#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "backend/IAppApi.h"
#include "engine/core/Container.h"

namespace engine {
class WebRequest;
}

namespace velmora {

class IAuthTokenProvider;
class IServerChoice;
class ILogService;

// IAppApi over the engine's web requests, with a 3 s time-out and the
// signed-in user's bearer token when there is one. Every outcome is a result:
// kind 1 for transport failures and unexpected errors (an answer that is not
// JSON among them), kind 2 for an error status or a message without subject,
// kind 3 for an empty configuration answer.
class AppApiClient : public IAppApi, public std::enable_shared_from_this<AppApiClient> {
 public:
  using Deps = engine::Inject<ILogService, engine::InjectOptional<IAuthTokenProvider>, IServerChoice>;

  AppApiClient(std::shared_ptr<ILogService> log, std::shared_ptr<IAuthTokenProvider> tokens,
               std::shared_ptr<IServerChoice> servers);

  static constexpr int kDefaultTimeoutSeconds = 3;
  static constexpr std::string_view kMissingSubjectText = "The message has no subject";
  static constexpr std::string_view kParseFailureText = "The configuration answer is empty";
  static constexpr std::string_view kConfigErrorText = "The configuration request failed";
  static constexpr std::string_view kMessageErrorText = "The message could not be sent";
  static constexpr std::string_view kSentText = "Message sent";

  engine::Task<ApiResult<AppConfig>> GetRemoteConfigAsync(ConfigRequest request,
                                                          engine::CancellationToken token = {}) override;
  engine::Task<ApiResult<ApiMessageResponse>> SendMessageAsync(std::shared_ptr<AppMessage> message,
                                                               engine::CancellationToken token = {}) override;

  // Blank gives the default, anything else the trimmed text.
  static std::string TrimOrDefault(std::string_view text, std::string_view fallback);

  // Tests shorten the time-out to see it pass.
  void SetTimeoutSeconds(int seconds) { timeoutSeconds_ = seconds; }
  int TimeoutSeconds() const { return timeoutSeconds_; }

 private:
  engine::Task<void> ApplyAuthHeaderAsync(engine::WebRequest& request);

  std::shared_ptr<ILogService> log_;
  std::shared_ptr<IAuthTokenProvider> tokens_;
  std::shared_ptr<IServerChoice> servers_;
  int timeoutSeconds_ = kDefaultTimeoutSeconds;
};

}  // namespace velmora
