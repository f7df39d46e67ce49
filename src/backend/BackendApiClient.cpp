#include "backend/BackendApiClient.h"

#include <utility>

#include "app/host/Device.h"
#include "app/settings/ISettingsService.h"
#include "backend/AccountBodies.h"
#include "backend/BackendRoutes.h"
#include "backend/IApiHttpClient.h"
#include "backend/IServerChoice.h"
#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "engine/web/Url.h"

namespace velmora {
namespace {

namespace text = engine::text;

using MessageResult = ApiResult<ApiMessageResponse>;
using SessionResult = ApiResult<AuthSession>;

template <class T>
ApiResult<T> Rejected(std::string_view message, std::int64_t status) {
  return ApiResult<T>::Failure(std::string(message), status, ApiErrorKind::Http);
}

template <class T>
engine::Task<ApiResult<T>> RejectedTask(std::string_view message, std::int64_t status) {
  co_return Rejected<T>(message, status);
}

std::optional<std::string> TrimmedOrNull(std::string_view value) {
  if (text::IsBlank(value)) return std::nullopt;
  return text::Trim(value);
}

std::string TrimmedOr(std::string_view value, std::string fallback) {
  return text::IsBlank(value) ? std::move(fallback) : text::Trim(value);
}

// A sent message operation: any answer counts, and only an explicit
// {"success": false} is read from it. `noContentIsSuccess`: an unreadable 204 answer counts too, and every
// success reports 204.
MessageResult MapMessage(const ApiResult<engine::json::Json>& sent, std::string_view successText,
                         bool noContentIsSuccess) {
  if (noContentIsSuccess && !sent.IsSuccess() && sent.ErrorKind() == ApiErrorKind::Exception &&
      sent.StatusCode() == 204) {
    return MessageResult::Success({true, std::string(successText)}, 204);
  }
  if (!sent.IsSuccess()) return MessageResult::FailureFrom(sent);
  // An answer that says in so many words that it did not succeed is taken at
  // its word: never reported as done.
  const auto& reply = sent.Value();
  if (auto flag = reply.is_object() ? reply.find(std::string(routes::json::kSuccess)) : reply.end();
      reply.is_object() && flag != reply.end() && flag->is_boolean() && !flag->get<bool>()) {
    auto message = reply.find(std::string(routes::json::kMessage));
    return MessageResult::Success(
        {false, message != reply.end() && message->is_string() ? message->get<std::string>() : std::string()},
        sent.StatusCode());
  }
  return MessageResult::Success({true, std::string(successText)}, noContentIsSuccess ? 204 : sent.StatusCode());
}

SessionResult MapTokens(const ApiResult<TokenPairResponse>& sent, std::string_view missingText, bool copyNewUser) {
  if (!sent.IsSuccess()) return SessionResult::FailureFrom(sent);
  const auto& tokens = sent.Value().Tokens;
  if (!tokens || text::IsBlank(tokens->AccessToken) || text::IsBlank(tokens->RefreshToken)) {
    return SessionResult::Failure(std::string(missingText), sent.StatusCode(), ApiErrorKind::Exception);
  }
  return SessionResult::Success({tokens->AccessToken, tokens->RefreshToken, copyNewUser && sent.Value().IsNewUser},
                                sent.StatusCode());
}

}  // namespace

BackendApiClient::BackendApiClient(std::shared_ptr<IApiHttpClient> http, std::shared_ptr<ISettingsService> settings,
                                   std::shared_ptr<IServerChoice> servers)
    : http_(std::move(http)), settings_(std::move(settings)), servers_(std::move(servers)) {}

std::string BackendApiClient::DigitsOf(std::string_view value) {
  std::string digits;
  for (char c : value) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  return digits;
}

std::string BackendApiClient::CodeLanguage(std::string_view languageCode) {
  const auto code = text::ToLower(text::Trim(languageCode));
  if (code.empty() || code == "ru") return "ru";
  return "en";
}

std::string BackendApiClient::StoreFamilyOf(std::string_view storeName) {
  const auto name = text::ToLower(text::Trim(storeName));
  if (name.find(kDesktopFamilyMarker) != std::string::npos) return std::string(kDesktopFamily);
  if (name.find(kWebFamilyMarker) != std::string::npos) return std::string(kWebFamily);
  return std::string(kOtherFamily);
}

engine::Task<ApiResult<ApiMessageResponse>> BackendApiClient::RegisterAccountAsync(ProviderSignInRequest request) {
  auto self = engine::KeepAlive(this);
  const auto code = DigitsOf(request.Code);
  if (!code.empty() && code.size() != 4) co_return Rejected<ApiMessageResponse>(kRegistrationCodeText, 400);
  const auto store = device::NormalizeStoreName(request.StoreName);
  const auto version = TrimmedOr(request.Version, device::GetVersionText());
  ApiResult<engine::json::Json> sent = ApiResult<engine::json::Json>::Failure({}, 0, ApiErrorKind::Network);
  if (code.empty()) {
    RegistrationBody body{request.Email, request.Password, request.Name, request.DeviceId, store, version};
    sent = co_await http_->SendJsonAsync<engine::json::Json>(servers_->BuildUrl(routes::kRegisterPath), "POST", body);
  } else {
    RegistrationWithCodeBody body{request.Email, request.Password, request.Name, code,
                                  request.DeviceId, store, version};
    sent = co_await http_->SendJsonAsync<engine::json::Json>(servers_->BuildUrl(routes::kRegisterWithCodePath), "POST",
                                                             body);
  }
  co_return MapMessage(sent, kRegisteredText, false);
}

engine::Task<ApiResult<AuthSession>> BackendApiClient::ExchangeLoopbackCodeAsync(std::string code,
                                                                                 std::string redirectUri,
                                                                                 std::string codeVerifier) {
  auto self = engine::KeepAlive(this);
  if (text::IsBlank(code)) co_return Rejected<AuthSession>(kMissingCodeText, 400);
  CodeExchangeBody body{text::Trim(code),          TrimmedOrNull(redirectUri),  device::GetDeviceId(),
                        device::GetStoreName(),    device::GetVersionText(),    TrimmedOrNull(codeVerifier)};
  auto sent = co_await http_->SendJsonAsync<TokenPairResponse>(servers_->BuildUrl(routes::kLoopbackExchangePath),
                                                               "POST", body);
  co_return MapTokens(sent, kLoopbackTokensText, true);
}

engine::Task<ApiResult<AuthSession>> BackendApiClient::ExchangePkceCodeAsync(std::string credential,
                                                                             std::string credentialExtra) {
  auto self = engine::KeepAlive(this);
  if (text::IsBlank(credential)) co_return Rejected<AuthSession>(kMissingCredentialText, 400);
  BrowserResultExchangeBody body{text::Trim(credential), TrimmedOrNull(credentialExtra), device::GetDeviceId(),
                                 device::GetStoreName(), device::GetVersionText()};
  auto sent = co_await http_->SendJsonAsync<TokenPairResponse>(
      servers_->BuildUrl(routes::kBrowserResultExchangePath), "POST", body);
  co_return MapTokens(sent, kBrowserTokensText, true);
}

engine::Task<ApiResult<AuthSession>> BackendApiClient::ExchangeRedirectCodeAsync(std::string code,
                                                                                 std::string redirectUri,
                                                                                 std::string codeVerifier) {
  auto self = engine::KeepAlive(this);
  if (text::IsBlank(code)) co_return Rejected<AuthSession>(kMissingCodeText, 400);
  if (text::IsBlank(redirectUri)) co_return Rejected<AuthSession>(kMissingRedirectText, 400);
  CodeExchangeBody body{text::Trim(code),       text::Trim(redirectUri),  device::GetDeviceId(),
                        device::GetStoreName(), device::GetVersionText(), TrimmedOrNull(codeVerifier)};
  auto sent = co_await http_->SendJsonAsync<TokenPairResponse>(
      servers_->BuildUrl(routes::kAuthorizationCodeExchangePath), "POST", body);
  co_return MapTokens(sent, kBrowserTokensText, false);
}

engine::Task<ApiResult<ApiMessageResponse>> BackendApiClient::RequestEmailCodeAsync(std::string email,
                                                                                    SignInProvider provider) {
  auto self = engine::KeepAlive(this);
  const auto path = provider == SignInProvider::Email ? routes::kRegistrationCodePath : routes::kResetCodePath;
  CodeRequestBody body{std::move(email), CodeLanguage(settings_->GetLanguageCode())};
  auto sent = co_await http_->SendJsonAsync<engine::json::Json>(servers_->BuildUrl(path), "POST", body);
  co_return MapMessage(sent, kCodeSentText, true);
}

engine::Task<ApiResult<ApiMessageResponse>> BackendApiClient::RequestResetCodeAsync(
    std::optional<CodeConfirmationRequest> request) {
  if (!request || text::IsBlank(request->Email)) return RejectedTask<ApiMessageResponse>(kMissingEmailText, 400);
  return RequestEmailCodeAsync(request->Email, SignInProvider::PasswordReset);
}

engine::Task<ApiResult<ApiMessageResponse>> BackendApiClient::ConfirmResetCodeAsync(
    std::optional<CodeConfirmationRequest> request) {
  auto self = engine::KeepAlive(this);
  if (!request || text::IsBlank(request->Email) || text::IsBlank(request->Code)) {
    co_return Rejected<ApiMessageResponse>(kMissingConfirmationText, 400);
  }
  const auto code = DigitsOf(request->Code);
  if (code.size() != 4) co_return Rejected<ApiMessageResponse>(kConfirmationCodeText, 400);
  const auto url = servers_->BuildUrl(routes::kCodeConfirmationPath);
  ApiResult<engine::json::Json> sent = ApiResult<engine::json::Json>::Failure({}, 0, ApiErrorKind::Network);
  if (text::IsBlank(request->NewPassword)) {
    sent = co_await http_->SendJsonAsync<engine::json::Json>(url, "POST", CodeConfirmationBody{request->Email, code});
  } else {
    sent = co_await http_->SendJsonAsync<engine::json::Json>(
        url, "POST", NewPasswordBody{request->Email, code, request->NewPassword});
  }
  co_return MapMessage(sent, kCodeConfirmedText, true);
}

engine::Task<ApiResult<AuthSession>> BackendApiClient::SignInWithPasswordAsync(SignInRequest request) {
  auto self = engine::KeepAlive(this);
  SignInBody body{request.Email, request.Password, request.DeviceId, device::GetStoreName(),
                  TrimmedOr(request.Version, device::GetVersionText())};
  auto sent = co_await http_->SendJsonAsync<TokenPairResponse>(servers_->BuildUrl(routes::kSignInPath), "POST", body);
  co_return MapTokens(sent, kSignInTokensText, false);
}

engine::Task<ApiResult<AuthSession>> BackendApiClient::RefreshTokensAsync(std::string refreshToken,
                                                                          std::string deviceId,
                                                                          std::string storeName) {
  auto self = engine::KeepAlive(this);
  if (text::IsBlank(refreshToken)) co_return Rejected<AuthSession>(kMissingRefreshTokenText, 400);
  RefreshBody body{text::Trim(refreshToken), TrimmedOrNull(deviceId), TrimmedOrNull(storeName)};
  auto sent =
      co_await http_->SendJsonAsync<RefreshTokenResponse>(servers_->BuildUrl(routes::kRefreshPath), "POST", body);
  // The refresh reply is the token pair itself.
  ApiResult<TokenPairResponse> pair = sent.IsSuccess()
                                          ? ApiResult<TokenPairResponse>::Success({sent.Value(), false}, sent.StatusCode())
                                          : ApiResult<TokenPairResponse>::FailureFrom(sent);
  co_return MapTokens(pair, kRefreshTokensText, false);
}

engine::Task<ApiResult<ApiMessageResponse>> BackendApiClient::RevokeSessionAsync(std::string refreshToken) {
  auto self = engine::KeepAlive(this);
  auto sent = co_await http_->SendJsonAsync<engine::json::Json>(servers_->BuildUrl(routes::kSignOutPath), "POST",
                                                                SignOutBody{std::move(refreshToken)});
  co_return MapMessage(sent, kSignedOutText, true);
}

engine::Task<ApiResult<ApiMessageResponse>> BackendApiClient::DeleteAccountAsync(std::string accessToken) {
  auto self = engine::KeepAlive(this);
  if (text::IsBlank(accessToken)) co_return Rejected<ApiMessageResponse>(kMissingAccessTokenText, 401);
  auto sent = co_await http_->SendJsonAsync<engine::json::Json>(servers_->BuildUrl(routes::kProfilePath), "DELETE",
                                                                std::nullopt, std::move(accessToken));
  co_return MapMessage(sent, kAccountDeletedText, false);
}

engine::Task<ApiResult<UserRecord>> BackendApiClient::ReadUserProfileAsync(std::string accessToken) {
  auto self = engine::KeepAlive(this);
  using Result = ApiResult<UserRecord>;
  if (text::IsBlank(accessToken)) co_return Rejected<UserRecord>(kMissingAccessTokenText, 401);
  auto sent = co_await http_->SendJsonAsync<std::optional<UserProfileResponse>>(
      servers_->BuildUrl(routes::kProfilePath), "GET", std::nullopt, std::move(accessToken));
  if (!sent.IsSuccess()) co_return Result::FailureFrom(sent);
  const auto& reply = sent.Value();
  if (!reply || (text::IsBlank(reply->UserId) && text::IsBlank(reply->Email))) {
    co_return Result::Failure(std::string(kProfileReplyText), sent.StatusCode(), ApiErrorKind::Exception);
  }
  UserRecord user{reply->UserId, reply->Email, reply->DisplayName, reply->Roles, reply->Settings.CountryCode,
                  reply->SeenVersion};
  co_return Result::Success(std::move(user), sent.StatusCode());
}

engine::Task<ApiResult<ApiMessageResponse>> BackendApiClient::UpdateCountryAsync(std::string countryCode,
                                                                                 std::string accessToken) {
  auto self = engine::KeepAlive(this);
  if (text::IsBlank(accessToken)) co_return Rejected<ApiMessageResponse>(kMissingAccessTokenText, 401);
  if (text::IsBlank(countryCode)) co_return Rejected<ApiMessageResponse>(kMissingCountryText, 400);
  auto sent = co_await http_->SendJsonAsync<engine::json::Json>(
      servers_->BuildUrl(routes::kCountryPath), "PATCH", CountryBody{text::Trim(countryCode)}, std::move(accessToken));
  co_return MapMessage(sent, kCountryUpdatedText, false);
}

engine::Task<ApiResult<ApiMessageResponse>> BackendApiClient::RegisterAnalyticsIdAsync(std::string analyticsId,
                                                                                       std::string accessToken) {
  auto self = engine::KeepAlive(this);
  if (text::IsBlank(accessToken)) co_return Rejected<ApiMessageResponse>(kMissingAccessTokenText, 401);
  if (text::IsBlank(analyticsId)) co_return Rejected<ApiMessageResponse>(kMissingAnalyticsIdText, 400);
  auto sent = co_await http_->SendJsonAsync<engine::json::Json>(servers_->BuildUrl(routes::kAnalyticsIdPath), "POST",
                                                                AnalyticsIdBody{text::Trim(analyticsId)},
                                                                std::move(accessToken));
  co_return MapMessage(sent, kAnalyticsIdSetText, true);
}

engine::Task<ApiResult<DeviceRegistration>> BackendApiClient::RegisterDeviceAsync(std::optional<DeviceInfo> device,
                                                                                  std::string accessToken) {
  auto self = engine::KeepAlive(this);
  using Result = ApiResult<DeviceRegistration>;
  if (text::IsBlank(accessToken)) co_return Rejected<DeviceRegistration>(kMissingAccessTokenText, 401);
  if (!device) co_return Rejected<DeviceRegistration>(kMissingDeviceText, 400);
  const auto store = device::NormalizeStoreName(device->Platform);
  DeviceBody body{TrimmedOr(device->DeviceId, device::GetDeviceId()), store, StoreFamilyOf(store),
                  TrimmedOr(device->Version, device::GetVersionText())};
  auto sent = co_await http_->SendJsonAsync<std::optional<DeviceRegistrationResponse>>(
      servers_->BuildUrl(routes::kDevicePath), "PUT", body, std::move(accessToken));
  if (!sent.IsSuccess()) co_return Result::FailureFrom(sent);
  const auto& reply = sent.Value();
  if (!reply || text::IsBlank(reply->DeviceId)) {
    co_return Result::Failure(std::string(kDeviceReplyText), sent.StatusCode(), ApiErrorKind::Exception);
  }
  DeviceRegistration registration{reply->Id, device->LanguageCode, {}, reply->DeviceId, reply->Store,
                                  reply->RegisteredAt, false};
  co_return Result::Success(std::move(registration), sent.StatusCode());
}

engine::Task<ApiResult<ApiMessageResponse>> BackendApiClient::SaveUserDataAsync(engine::json::OrderedJson body,
                                                                                std::string accessToken) {
  if (text::IsBlank(accessToken)) return RejectedTask<ApiMessageResponse>(kMissingAccessTokenText, 401);
  return http_->SendJsonAsync<ApiMessageResponse>(servers_->BuildUrl(routes::kUpdatePath), "PUT", std::move(body),
                                                  std::move(accessToken));
}

engine::Task<ApiResult<ApiMessageResponse>> BackendApiClient::UpdateProfileAsync(std::optional<TextPairRequest> request,
                                                                                 std::string accessToken) {
  auto self = engine::KeepAlive(this);
  if (!request || text::IsBlank(request->First)) co_return Rejected<ApiMessageResponse>(kMissingProfileText, 400);
  auto sent = co_await http_->SendJsonAsync<engine::json::Json>(
      servers_->BuildUrl(routes::kProfileChangePath), "POST", TextPairBody{text::Trim(request->First), request->Second},
      std::move(accessToken));
  co_return MapMessage(sent, kProfileChangedText, false);
}

engine::Task<ApiResult<DeviceCheckResponse>> BackendApiClient::CheckDeviceAsync(std::string deviceId,
                                                                                 std::string accessToken) {
  if (text::IsBlank(accessToken)) return RejectedTask<DeviceCheckResponse>(kMissingAccessTokenText, 401);
  if (text::IsBlank(deviceId)) return RejectedTask<DeviceCheckResponse>(kMissingDeviceIdText, 400);
  const auto path = std::string(routes::kDeviceCheckPath) + "?" + std::string(routes::kDeviceCheckQueryKey) + "=" +
                    engine::url::EscapeUrl(deviceId);
  return http_->SendJsonAsync<DeviceCheckResponse>(servers_->BuildUrl(path), "GET", std::nullopt,
                                                   std::move(accessToken));
}

engine::Task<ApiResult<LookupResponse>> BackendApiClient::CheckEmailAsync(std::string value, std::string accessToken,
                                                                          EmailCheckPurpose purpose) {
  std::string path(routes::kLookupPath);
  if (!text::IsBlank(value)) {
    path += "?" + std::string(routes::kLookupQueryKey) + "=" + engine::url::EscapeUrl(value);
    if (purpose == EmailCheckPurpose::PasswordReset) {
      path += "&" + std::string(routes::kLookupPurposeKey) + "=" + std::string(routes::kLookupPurposeReset);
    }
  }
  return http_->SendJsonAsync<LookupResponse>(servers_->BuildUrl(path), "GET", std::nullopt, std::move(accessToken));
}

engine::Task<ApiResult<ApiMessageResponse>> BackendApiClient::ReportSeenVersionAsync(double value,
                                                                                     std::string accessToken) {
  auto self = engine::KeepAlive(this);
  if (text::IsBlank(accessToken)) co_return Rejected<ApiMessageResponse>(kMissingAccessTokenText, 401);
  auto sent = co_await http_->SendJsonAsync<engine::json::Json>(servers_->BuildUrl(routes::kNumericValuePath), "PATCH",
                                                                NumericValueBody{value}, std::move(accessToken));
  co_return MapMessage(sent, kValueSetText, false);
}

}  // namespace velmora
