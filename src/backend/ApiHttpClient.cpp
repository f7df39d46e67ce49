/*
 * Sends JSON requests and turns each outcome into an ApiResult, a log line and, where allowed, a
 * notice to the user. SendAsync refuses requests without a usable address and runs the retry loop;
 * SendJsonCoreAsync makes a single exchange and sorts it into network failure, HTTP error,
 * unreadable answer or success. The result carries no value: a decoded answer reaches the caller
 * only through the decoder passed in. Each failed attempt goes through Notify, so the notifier's
 * repeat check is what keeps quick retries from showing the same notice again.
 */
#include "backend/ApiHttpClient.h"

#include <optional>

#include "app/logging/ILogService.h"
#include "backend/BackendAddresses.h"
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

// What a log line says of an answer: its size, never its content.
std::string AnswerSize(const engine::WebRequest& web) {
  return "answer of " + std::to_string(web.DownloadedBytes()) + " bytes";
}

}  // namespace

ApiHttpClient::ApiHttpClient(std::shared_ptr<ILogService> log, std::shared_ptr<IStatusPanel> statusPanel,
                             std::shared_ptr<ILocalizationService> localization)
    : log_(std::move(log)), notifier_(std::move(statusPanel), std::move(localization), log_) {}

// Request and decoder are taken by value because the coroutine can outlive the caller's arguments.
// SendJsonCoreAsync may take references, as it is awaited while this frame still holds both.
engine::Task<ApiResult<ApiNoValue>> ApiHttpClient::SendAsync(ApiRequest request, ApiBodyDecoder decode) {
  // log_ and notifier_ are used after the waits below, so the coroutine holds on to the client
  // until it ends.
  auto self = engine::KeepAlive(this);
  if (!BackendAddresses::IsAbsoluteHttpUrl(request.url)) {
    // No base address: nothing leaves the machine. Reads in the background
    // fail quietly; what the user asked for says why it cannot be done.
    log_->Debug(Describe(request) + " not sent: no backend server is configured");
    if (!text::EqualsIgnoreCase(request.method, "GET")) notifier_.NotifyNotConfigured();
    // Reported as a network failure with status 0, but returned ahead of the loop, so it is not
    // retried.
    co_return ApiResult<ApiNoValue>::Failure(std::string(kNotConfiguredError), 0, ApiErrorKind::Network);
  }
  const bool retryable = IsRetryableRequest(request.url, request.method);
  // One first try plus one for each delay: three delays would make four attempts.
  const int attempts = retryable ? static_cast<int>(kRetryDelaysSeconds.size()) + 1 : 1;
  std::optional<ApiResult<ApiNoValue>> result;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (attempt > 0) {
      // Attempt 1 is the first retry and takes the first delay, at index 0.
      const float delay = kRetryDelaysSeconds[attempt - 1];
      log_->Info("Retry " + std::to_string(attempt) + "/" + std::to_string(kRetryDelaysSeconds.size()) + " of " +
                 Describe(request) + " in " + text::ToInvariantString(delay) + " s");
      co_await engine::Delay(static_cast<int>(delay * 1000.0f));
    }
    result = co_await SendJsonCoreAsync(request, decode);
    if (result->IsSuccess()) co_return *result;
    const auto status = result->StatusCode();
    // Only failures that may pass by themselves are repeated. A 404, or an answer that could not
    // be decoded, ends the loop at once.
    const bool transient = result->ErrorKind() == ApiErrorKind::Network || (status >= 500 && status <= 599);
    if (!retryable || !transient) co_return *result;
  }
  // Reached when the last attempt failed too. There is at least one attempt, so result is set.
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
    // Calls without a token, such as a sign-in, send no authorization header instead of an empty
    // one.
    web.SetRequestHeader(routes::kAuthorizationHeader, std::string(routes::kBearerPrefix) + request.bearerToken);
  }

  std::optional<std::string> sendFailure;
  try {
    co_await web.SendAsync();
  } catch (const std::exception& e) {
    sendFailure = e.what();
  }
  // A send that threw has no answer to inspect, so this is handled before the status and result
  // are read, with 0 as the status.
  if (sendFailure) {
    log_->Warning("Sending " + Describe(request) + " failed: " + *sendFailure);
    Notify(request, 0, ApiErrorKind::Network, *sendFailure);
    co_return ApiResult<ApiNoValue>::Failure(*sendFailure, 0, ApiErrorKind::Network);
  }

  const std::int64_t status = web.ResponseCode();
  switch (web.Result()) {
    case engine::WebRequestResult::ConnectionError:
    // A status may already have arrived when the transfer broke off. The kind is still Network, so
    // a GET is tried again whatever the status was.
    case engine::WebRequestResult::DataProcessingError: {
      log_->Warning(Describe(request) + " failed: " + web.Error() + " (status " + std::to_string(status) + ", " +
                    AnswerSize(web) + ")");
      Notify(request, status, ApiErrorKind::Network, web.Error());
      co_return ApiResult<ApiNoValue>::Failure(web.Error(), status, ApiErrorKind::Network);
    }
    case engine::WebRequestResult::ProtocolError: {
      const auto body = web.Text();
      std::string error = web.Error();
      // The notice reads the server's message from the whole answer.
      std::string noticed = error;
      // For the exchange paths neither the result nor the notice gets the answer, only its length,
      // so the user reads a text chosen by status.
      if (IsRedactedPath(request.url)) {
        if (!text::IsBlank(body)) error += " [answer withheld, " + std::to_string(text::Utf16Length(body)) + " characters]";
        noticed = error;
      } else {
        if (!text::IsBlank(body)) noticed += std::string(kBodySeparator) + body;
        // The result keeps only the server's message, shortened, on one
        // line: its error text is passed on and logged, the body never is.
        if (auto message = notifier_.BodyForErrorText(body); !message.empty()) {
          error += std::string(kBodySeparator) + message;
        }
      }
      // The answer's body stays out of the log: it can echo what was sent.
      log_->Warning("HTTP " + std::to_string(status) + " from " + Describe(request) + ": " + web.Error() + " (" +
                    AnswerSize(web) + ")");
      Notify(request, status, ApiErrorKind::Http, noticed);
      co_return ApiResult<ApiNoValue>::Failure(error, status, ApiErrorKind::Http);
    }
    default:
      break;
  }

  log_->Info("HTTP " + std::to_string(status) + " from " + Describe(request));
  const auto body = web.Text();
  // Counts as success without calling the decoder, so whatever the decoder would fill keeps its
  // earlier value. A caller that needs an answer has to check for that.
  if (status == 204 || text::IsBlank(body)) co_return ApiResult<ApiNoValue>::Success({}, status);
  bool decodeFailure = false;
  try {
    // The decoder reports an unfit answer by throwing; a failure it does not throw would pass as
    // success.
    decode(body);
  } catch (const std::exception&) {
    decodeFailure = true;
  }
  if (decodeFailure) {
    // The decoder's reason quotes the answer, so neither the log nor the
    // error text carries it.
    const std::string error = "The answer could not be read as the expected JSON (" + AnswerSize(web) + ")";
    log_->Error("HTTP " + std::to_string(status) + " from " + Describe(request) + ": " + error);
    Notify(request, status, ApiErrorKind::Exception, error);
    co_return ApiResult<ApiNoValue>::Failure(error, status, ApiErrorKind::Exception);
  }
  co_return ApiResult<ApiNoValue>::Success({}, status);
}

void ApiHttpClient::Notify(const ApiRequest& request, std::int64_t status, ApiErrorKind kind, std::string_view text) {
  // The suppression rules need the address and method, which the notifier's own call does not
  // receive. The log lines are written before this, so a suppressed failure is still logged.
  if (ApiErrorNotifier::IsNotificationSuppressed(request.url, request.method, status)) return;
  notifier_.NotifyApiError(kind, status, text);
}

// Only GET is repeated: a POST whose answer was lost may already have taken effect, and sending it
// again could do the work twice.
bool ApiHttpClient::IsRetryableRequest(std::string_view, std::string_view method) {
  return text::EqualsIgnoreCase(method, "GET");
}

bool ApiHttpClient::IsRedactedPath(std::string_view url) {
  if (text::IsBlank(url)) return false;
  return text::Contains(url, routes::kLoopbackExchangePath, text::StringComparison::OrdinalIgnoreCase) ||
         text::Contains(url, routes::kBrowserResultExchangePath, text::StringComparison::OrdinalIgnoreCase);
}

// An unreadable answer or a status from 500 up is severe even when failure was expected. A 404 is
// severe only when unexpected, and a lost connection with status 0 never is.
bool ApiHttpClient::IsSevereFailure(std::int64_t status, ApiErrorKind kind, bool expected) {
  if (kind == ApiErrorKind::Exception || status >= 500) return true;
  return !expected && kind == ApiErrorKind::Http && status >= 400;
}

void ApiHttpClient::LogFailure(ILogService& log, std::string_view context, std::string_view error,
                               std::int64_t status, ApiErrorKind kind, bool expected) {
  // The error text can quote the server's message, so it goes through Redact before it is logged;
  // context is written as given and must hold nothing private.
  auto message = std::string(context) + " failed: " + LogRedaction::Redact(error) + " (status " + std::to_string(status) +
                 ", kind " + std::to_string(KindNumber(kind)) + ")";
  if (IsSevereFailure(status, kind, expected)) {
    log.Error(message);
  } else {
    log.Warning(message);
  }
}

}  // namespace velmora
