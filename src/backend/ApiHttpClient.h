#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "app/logging/LogRedaction.h"
#include "backend/ApiErrorNotifier.h"
#include "backend/IApiHttpClient.h"
#include "engine/core/Container.h"

namespace velmora {

class ILogService;
class IStatusPanel;
class ILocalizationService;

// The JSON request layer every backend call goes through. One attempt sends
// the verb, the JSON body (UTF-8), the JSON content type (always), and the
// bearer token when one is given, with a 30 s time-out, and turns the
// engine's outcome into a result:
//   - connection and data-processing errors: kind 1;
//   - an HTTP error status: kind 2, the error text followed by the server's
//     message after the body separator (ApiErrorNotifier::BodyForErrorText:
//     shortened, one line, never the whole body; the sign-in code exchanges
//     carry only the body's length);
//   - 204 or a blank body: success without a value; a body that does not
//     decode: kind 3 with the answer's status (the decoder's reason, which
//     quotes the body, is left out).
// GET requests are tried up to four times, after kind-1 failures and 5xx
// answers only, with the delays of kRetryDelaysSeconds between attempts.
// Every failed attempt is logged (warning; error for an undecodable answer)
// and, unless its path is quiet, told to the user by the error notices.
// Logs name the verb, the address without its query, the status and the
// answer's size, never the answer's body.
class ApiHttpClient : public IApiHttpClient, public std::enable_shared_from_this<ApiHttpClient> {
 public:
  using Deps = engine::Inject<ILogService, engine::InjectOptional<IStatusPanel>,
                              engine::InjectOptional<ILocalizationService>>;

  ApiHttpClient(std::shared_ptr<ILogService> log, std::shared_ptr<IStatusPanel> statusPanel,
                std::shared_ptr<ILocalizationService> localization);

  static constexpr std::array<float, 3> kRetryDelaysSeconds = {0.5f, 1.0f, 2.0f};
  static constexpr int kDefaultTimeoutSeconds = 30;
  // The error of a request to a backend that is not configured (an address
  // that is only a path), which is never sent.
  static constexpr std::string_view kNotConfiguredError = "No backend server is configured";
  // Between the engine's error text and the server's message (the notices
  // read it there; logs leave it out).
  static constexpr std::string_view kBodySeparator = LogRedaction::kBodyMarker;

  engine::Task<ApiResult<ApiNoValue>> SendAsync(ApiRequest request, ApiBodyDecoder decode) override;

  // Only GET requests are repeated.
  static bool IsRetryableRequest(std::string_view url, std::string_view method);
  // The answers of these paths hold one-time sign-in material and never
  // appear in error texts or logs.
  static bool IsRedactedPath(std::string_view url);

  // The account flows' logging of a failed result: error level for an
  // unreadable answer, a 5xx status, or (unless the caller expects client
  // errors) a kind-2 failure of 400 or more; warning level otherwise.
  template <class T>
  static void LogApiFailure(ILogService& log, std::string_view context, const ApiResult<T>& result, bool expected) {
    LogFailure(log, context, result.Error(), result.StatusCode(), result.ErrorKind(), expected);
  }
  static bool IsSevereFailure(std::int64_t status, ApiErrorKind kind, bool expected);

  // Tests shorten the time-out to see it pass.
  void SetTimeoutSeconds(int seconds) { timeoutSeconds_ = seconds; }
  int TimeoutSeconds() const { return timeoutSeconds_; }
  ApiErrorNotifier& Notifier() { return notifier_; }

 private:
  engine::Task<ApiResult<ApiNoValue>> SendJsonCoreAsync(const ApiRequest& request, const ApiBodyDecoder& decode);
  void Notify(const ApiRequest& request, std::int64_t status, ApiErrorKind kind, std::string_view text);
  static void LogFailure(ILogService& log, std::string_view context, std::string_view error, std::int64_t status,
                         ApiErrorKind kind, bool expected);

  std::shared_ptr<ILogService> log_;
  ApiErrorNotifier notifier_;
  int timeoutSeconds_ = kDefaultTimeoutSeconds;
};

}  // namespace velmora
