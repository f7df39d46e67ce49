/*
 * Fetches the remote configuration and sends messages to the backend. Both calls follow one path:
 * fill blank fields with defaults, build the request, add a bearer token when one can be had, then
 * let SendAndReadAsync send it and turn the answer into a result. Each call supplies a function
 * that reads its own successful answer, while failed exchanges are mapped in one place.
 * Cancellation is the exception to this: it reaches the caller as an exception.
 */
#include "backend/AppApiClient.h"

#include <functional>
#include <optional>

#include "app/host/Device.h"
#include "app/logging/ILogService.h"
#include "backend/BackendRoutes.h"
#include "backend/IAuthTokenProvider.h"
#include "backend/IServerChoice.h"
#include "engine/core/Application.h"
#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "engine/web/DownloadHandlerBuffer.h"
#include "engine/web/Url.h"
#include "engine/web/WebRequest.h"

namespace velmora {
namespace {

// Only the value is escaped, so a value such as "a&b" becomes "a%26b" and cannot start another
// parameter. The key goes in as it stands.
std::string Query(std::string_view key, const std::string& value) {
  return std::string(key) + "=" + engine::url::EscapeUrl(value);
}

// The error text of a failed request and its kind.
template <class T>
ApiResult<T> RequestFailure(ILogService& log, const engine::WebRequest& request, std::string_view defaultText) {
  auto error = engine::text::IsBlank(request.Error()) ? std::string(defaultText) : request.Error();
  log.Warning("HTTP " + std::to_string(request.ResponseCode()) + " from " + request.Url() + ": " + error);
  // A protocol error means the server did answer, with an error status, and gives kind 2. Every
  // other unsuccessful outcome counts as a transport failure, kind 1.
  const auto kind =
      request.Result() == engine::WebRequestResult::ProtocolError ? ApiErrorKind::Http : ApiErrorKind::Network;
  return ApiResult<T>::Failure(std::move(error), request.ResponseCode(), kind);
}

// Sends the request and maps its outcome: a success through `readSuccess`,
// a failed request to its error text and kind, and any other error (an
// answer that cannot be read among them) to kind 1 with status 0. A
// cancellation is passed on.
template <class T>
engine::Task<ApiResult<T>> SendAndReadAsync(ILogService& log, engine::WebRequest& request,
                                            engine::CancellationToken token, std::string_view what,
                                            std::string_view defaultError,
                                            std::function<ApiResult<T>(const engine::WebRequest&)> readSuccess) {
  // Optional because ApiResult has no default constructor. It stays empty only when something
  // threw before a result was assigned.
  std::optional<ApiResult<T>> result;
  std::string unexpected;
  try {
    co_await request.SendAsync(token);
    // A cancellation that came while the request was in flight wins here, even if the send itself
    // returned normally.
    token.ThrowIfCancellationRequested();
    result = request.Result() == engine::WebRequestResult::Success ? readSuccess(request)
                                                                    : RequestFailure<T>(log, request, defaultError);
  } catch (const engine::OperationCanceledException&) {
    // This handler stands before the general one so that a cancellation is not turned into a
    // kind-1 result.
    throw;
  } catch (const std::exception& e) {
    unexpected = e.what();
  }
  // Also reached when readSuccess throws: a 200 answer that is not JSON ends up here as kind 1
  // with status 0, not 200.
  if (!result) {
    log.Warning(std::string(what) + " failed: " + unexpected);
    result = ApiResult<T>::Failure(unexpected, 0, ApiErrorKind::Network);
  }
  co_return *result;
}

}  // namespace

AppApiClient::AppApiClient(std::shared_ptr<ILogService> log, std::shared_ptr<IAuthTokenProvider> tokens,
                           std::shared_ptr<IServerChoice> servers)
    : log_(std::move(log)), tokens_(std::move(tokens)), servers_(std::move(servers)) {}

// "  en " gives "en" and "   " gives the fallback, which is returned untrimmed.
std::string AppApiClient::TrimOrDefault(std::string_view text, std::string_view fallback) {
  return engine::text::IsBlank(text) ? std::string(fallback) : engine::text::Trim(text);
}

engine::Task<ApiResult<AppConfig>> AppApiClient::GetRemoteConfigAsync(ConfigRequest config,
                                                                      engine::CancellationToken token) {
  // The code after each co_await, and the reader function below, use members through this, so the
  // object must outlive the suspended coroutine.
  auto self = engine::KeepAlive(this);
  token.ThrowIfCancellationRequested();
  const auto path = std::string(routes::kAppConfigPath) + "?" +
                    Query(routes::kConfigLanguageKey, TrimOrDefault(config.LanguageCode, "ru")) + "&" +
                    Query(routes::kConfigPlatformKey, TrimOrDefault(config.Platform, kPlatformName)) + "&" +
                    Query(routes::kConfigVersionKey, TrimOrDefault(config.AppVersion, engine::Application::Version())) +
                    "&" + Query(routes::kConfigDeviceKey, TrimOrDefault(config.DeviceId, device::GetDeviceId()));
  auto request = engine::WebRequest::Get(servers_->BuildUrl(path));
  request.SetDownloadHandler(std::make_shared<engine::DownloadHandlerBuffer>());
  request.SetTimeoutSeconds(timeoutSeconds_);
  // Headers must be in place before the request is sent, so this is awaited first.
  co_await ApplyAuthHeaderAsync(request);

  co_return co_await SendAndReadAsync<AppConfig>(
      *log_, request, token, "The configuration request", kConfigErrorText, [this](const engine::WebRequest& answer) {
        const auto body = answer.Text();
        // A blank body becomes a null document, so it shares the branch below with a body that is
        // the literal null: kind 3 with the answer's status.
        auto document = engine::text::IsBlank(body) ? engine::json::Json() : engine::json::Parse(body);
        if (document.is_null()) {
          log_->Error(std::string(kParseFailureText) + " (HTTP " + std::to_string(answer.ResponseCode()) + ")");
          return ApiResult<AppConfig>::Failure(std::string(kParseFailureText), answer.ResponseCode(),
                                               ApiErrorKind::Exception);
        }
        // An array or a bare number lands here. The exception is caught in SendAndReadAsync and
        // becomes kind 1 with status 0, unlike the empty answer above.
        if (!document.is_object()) throw std::runtime_error("The configuration answer is not a JSON object");
        return ApiResult<AppConfig>::Success(AppConfig{std::move(document)}, answer.ResponseCode());
      });
}

engine::Task<ApiResult<ApiMessageResponse>> AppApiClient::SendMessageAsync(std::shared_ptr<AppMessage> message,
                                                                           engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  token.ThrowIfCancellationRequested();
  // Rejected before anything is sent; the 400 is made here and does not come from a server.
  if (!message || engine::text::IsBlank(message->Subject)) {
    co_return ApiResult<ApiMessageResponse>::Failure(std::string(kMissingSubjectText), 400, ApiErrorKind::Http);
  }
  // The message is shared with the caller, so these defaults are written into the caller's own
  // object and stay there after the call. They must be set before the message is serialized below.
  message->DeviceId = TrimOrDefault(message->DeviceId, device::GetDeviceId());
  message->Platform = TrimOrDefault(message->Platform, kPlatformName);
  message->AppVersion = TrimOrDefault(message->AppVersion, engine::Application::Version());
  // A version of 0 or -3 becomes 1; 5 stays 5.
  if (message->Version < 1) message->Version = 1;

  auto request = engine::WebRequest::Post(servers_->BuildUrl(routes::kAppMessagePath),
                                          engine::UploadHandler::Json(engine::json::Serialize(*message)));
  request.SetDownloadHandler(std::make_shared<engine::DownloadHandlerBuffer>());
  request.SetTimeoutSeconds(timeoutSeconds_);
  request.SetRequestHeader(routes::kContentTypeHeader, routes::kJsonMediaType);
  co_await ApplyAuthHeaderAsync(request);

  co_return co_await SendAndReadAsync<ApiMessageResponse>(
      *log_, request, token, "The message request", kMessageErrorText, [](const engine::WebRequest& answer) {
        // The answer's body is not read: a sent message is all the caller learns.
        return ApiResult<ApiMessageResponse>::Success({true, std::string(kSentText)}, answer.ResponseCode());
      });
}

// Works on the caller's request by reference, which holds because the caller awaits it before
// going on. A missing provider, a blank token and a provider that throws all leave the request
// without the header.
engine::Task<void> AppApiClient::ApplyAuthHeaderAsync(engine::WebRequest& request) {
  if (!tokens_) co_return;
  try {
    auto token = co_await tokens_->GetAccessTokenAsync();
    if (!engine::text::IsBlank(token)) {
      request.SetRequestHeader(routes::kAuthorizationHeader, std::string(routes::kBearerPrefix) + token);
    }
  } catch (...) {
    // Without a usable token the request goes out anonymously.
  }
}

}  // namespace velmora
