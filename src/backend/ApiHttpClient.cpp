#include "backend/ApiHttpClient.h"

#include <optional>

#include "app/logging/ILogService.h"
#include "app/logging/LogRedaction.h"
#include "backend/BackendRoutes.h"
#include "engine/core/Text.h"
#include "engine/core/TextNumber.h"
#include "engine/web/DownloadHandlerBuffer.h"
#include "engine/web/WebRequest.h"

namespace velmora {
namespace {

namespace text = engine::text;

// The operation as logged: the verb and the address without its query (the
// e-mail check, for one, carries the address there).
std::string Describe(const ApiRequest& request) {
  return request.method + " " + LogRedaction::AddressForLog(request.url);
}

int KindNumber(ApiErrorKind kind) { return static_cast<int>(kind); }

}  // namespace

ApiHttpClient::ApiHttpClient(std::shared_ptr<ILogService> log, std::shared_ptr<IStatusPanel> statusPanel,
                             std::shared_ptr<ILocalizationService> localization)
    : log_(std::move(log)), notifier_(std::move(statusPanel), std::move(localization), log_) {}

engine::Task<ApiResult<ApiNoValue>> ApiHttpClient::SendAsync(ApiRequest request, ApiBodyDecoder decode) {
  auto self = engine::KeepAlive(this);
  const bool retryable = IsRetryableRequest(request.url, request.method);
  const int attempts = retryable ? static_cast<int>(kRetryDelaysSeconds.size()) + 1 : 1;
  std::optional<ApiResult<ApiNoValue>> result;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (attempt > 0) {
      const float delay = kRetryDelaysSeconds[attempt - 1];
      log_->Info("Retry " + std::to_string(attempt) + "/" + std::to_string(kRetryDelaysSeconds.size()) + " of " +
                 Describe(request) + " in " + text::ToInvariantString(delay) + " s");
      co_await engine::Delay(static_cast<int>(delay * 1000.0f));
    }
    result = co_await SendJsonCoreAsync(request, decode);
    if (result->IsSuccess()) co_return *result;
    const auto status = result->StatusCode();
    const bool transient = result->ErrorKind() == ApiErrorKind::Network || (status >= 500 && status <= 599);
    if (!retryable || !transient) co_return *result;
  }
  co_return *result;
}

engine::Task<ApiResult<ApiNoValue>> ApiHttpClient::SendJsonCoreAsync(const ApiRequest& request,
                                                                     const ApiBodyDecoder& decode) {
  engine::WebRequest web(request.url, request.method);
  if (request.body) web.SetUploadHandler(engine::UploadHandler::Json(engine::json::Dump(*request.body)));
  web.SetDownloadHandler(std::make_shared<engine::DownloadHandlerBuffer>());
  web.SetTimeoutSeconds(timeoutSeconds_);
  web.SetRequestHeader(routes::kContentTypeHeader, routes::kJsonMediaType);
  if (!request.bearerToken.empty()) {
    web.SetRequestHeader(routes::kAuthorizationHeader, std::string(routes::kBearerPrefix) + request.bearerToken);
  }

  std::optional<std::string> sendFailure;
  try {
    co_await web.SendAsync();
  } catch (const std::exception& e) {
    sendFailure = e.what();
  }
  if (sendFailure) {
    log_->Warning("Sending " + Describe(request) + " failed: " + *sendFailure);
    Notify(request, 0, ApiErrorKind::Network, *sendFailure);
    co_return ApiResult<ApiNoValue>::Failure(*sendFailure, 0, ApiErrorKind::Network);
  }

  const std::int64_t status = web.ResponseCode();
  switch (web.Result()) {
    case engine::WebRequestResult::ConnectionError:
    case engine::WebRequestResult::DataProcessingError: {
      log_->Warning(Describe(request) + " failed: " + web.Error());
      Notify(request, status, ApiErrorKind::Network, web.Error());
      co_return ApiResult<ApiNoValue>::Failure(web.Error(), status, ApiErrorKind::Network);
    }
    case engine::WebRequestResult::ProtocolError: {
      const auto body = web.Text();
      std::string error = web.Error();
      if (!text::IsBlank(body)) {
        error += IsRedactedPath(request.url)
                     ? " [answer withheld, " + std::to_string(text::Utf16Length(body)) + " characters]"
                     : std::string(kBodySeparator) + body;
      }
      // The answer's body stays out of the log: it can echo what was sent.
      log_->Warning("HTTP " + std::to_string(status) + " from " + Describe(request) + ": " + web.Error());
      Notify(request, status, ApiErrorKind::Http, error);
      co_return ApiResult<ApiNoValue>::Failure(error, status, ApiErrorKind::Http);
    }
    default:
      break;
  }

  log_->Info("HTTP " + std::to_string(status) + " from " + Describe(request));
  const auto body = web.Text();
  if (status == 204 || text::IsBlank(body)) co_return ApiResult<ApiNoValue>::Success({}, status);
  std::optional<std::string> decodeFailure;
  try {
    decode(body);
  } catch (const std::exception& e) {
    decodeFailure = e.what();
  }
  if (decodeFailure) {
    log_->Error("The answer of " + Describe(request) + " could not be read: " + *decodeFailure);
    Notify(request, status, ApiErrorKind::Exception, *decodeFailure);
    co_return ApiResult<ApiNoValue>::Failure(*decodeFailure, status, ApiErrorKind::Exception);
  }
  co_return ApiResult<ApiNoValue>::Success({}, status);
}

void ApiHttpClient::Notify(const ApiRequest& request, std::int64_t status, ApiErrorKind kind, std::string_view text) {
  if (ApiErrorNotifier::IsNotificationSuppressed(request.url, request.method, status)) return;
  notifier_.NotifyApiError(kind, status, text);
}

bool ApiHttpClient::IsRetryableRequest(std::string_view, std::string_view method) {
  return text::EqualsIgnoreCase(method, "GET");
}

bool ApiHttpClient::IsRedactedPath(std::string_view url) {
  if (text::IsBlank(url)) return false;
  return text::Contains(url, routes::kLoopbackExchangePath, text::StringComparison::OrdinalIgnoreCase) ||
         text::Contains(url, routes::kBrowserResultExchangePath, text::StringComparison::OrdinalIgnoreCase);
}

bool ApiHttpClient::IsSevereFailure(std::int64_t status, ApiErrorKind kind, bool expected) {
  if (kind == ApiErrorKind::Exception || status >= 500) return true;
  return !expected && kind == ApiErrorKind::Http && status >= 400;
}

void ApiHttpClient::LogFailure(ILogService& log, std::string_view context, std::string_view error,
                               std::int64_t status, ApiErrorKind kind, bool expected) {
  auto message = std::string(context) + " failed: " + LogRedaction::Redact(error) + " (status " + std::to_string(status) +
                 ", kind " + std::to_string(KindNumber(kind)) + ")";
  if (IsSevereFailure(status, kind, expected)) {
    log.Error(message);
  } else {
    log.Warning(message);
  }
}

}  // namespace velmora
