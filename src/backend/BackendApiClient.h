/*
 * Declares the account, profile and device operations as tasks that yield an ApiResult:
 * AuthSession where tokens are handed out, ApiMessageResponse where a text is enough, and
 * dedicated records for profile, device and lookup replies. The text constants follow a call's
 * path: input that is refused, a reply that lacks a required part, and plain success. An exchange
 * or password sign-in comes first; its access token then goes into the user operations, and its
 * refresh token into RefreshTokensAsync or RevokeSessionAsync. No token is kept here, so the
 * caller passes the current one each time.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "backend/IBackendApi.h"
#include "engine/core/Container.h"

namespace velmora {

// Forward declarations are enough because shared_ptr members and parameters accept incomplete
// types; code that calls into these services needs their full headers.
class IApiHttpClient;
class IServerChoice;
class ISettingsService;

// IBackendApi over the shared JSON request layer: checks each operation's
// input, builds its body, sends it to its fixed path and maps the reply.
// Holds no state of its own; logs nothing (the request layer logs failures
// by operation and status, never bodies or tokens).
class BackendApiClient : public IBackendApi, public std::enable_shared_from_this<BackendApiClient> {
 public:
  using Deps = engine::Inject<IApiHttpClient, ISettingsService, IServerChoice>;

  // The parameters mirror Deps type for type and in the same order; keep the two in step when a
  // dependency is added or moved.
  BackendApiClient(std::shared_ptr<IApiHttpClient> http, std::shared_ptr<ISettingsService> settings,
                   std::shared_ptr<IServerChoice> servers);

  // Validation messages.
  static constexpr std::string_view kRegistrationCodeText = "The confirmation code must have 4 digits";
  static constexpr std::string_view kMissingCodeText = "The authorization code is missing";
  static constexpr std::string_view kMissingCredentialText = "The sign-in result is missing";
  static constexpr std::string_view kMissingRedirectText = "The redirect address is missing";
  static constexpr std::string_view kMissingEmailText = "The e-mail address is missing";
  static constexpr std::string_view kMissingConfirmationText = "The e-mail address and the code are required";
  // DigitsOf reduces "12 34" to "1234", which has four digits, but "12a3" to "123", which is one
  // short.
  static constexpr std::string_view kConfirmationCodeText = "The code must have 4 digits";
  static constexpr std::string_view kMissingRefreshTokenText = "The refresh token is missing";
  static constexpr std::string_view kMissingAccessTokenText = "Sign-in required";
  static constexpr std::string_view kMissingCountryText = "The country code is missing";
  static constexpr std::string_view kMissingAnalyticsIdText = "The analytics identifier is missing";
  static constexpr std::string_view kMissingDeviceText = "The device is missing";
  static constexpr std::string_view kMissingProfileText = "The name is missing";
  static constexpr std::string_view kMissingDeviceIdText = "The device identifier is missing";
  // Replies without what they must hold.
  static constexpr std::string_view kLoopbackTokensText = "The sign-in reply holds no tokens";
  static constexpr std::string_view kBrowserTokensText = "The browser sign-in reply holds no tokens";
  static constexpr std::string_view kSignInTokensText = "The e-mail sign-in reply holds no tokens";
  static constexpr std::string_view kRefreshTokensText = "The refresh reply holds no tokens";
  static constexpr std::string_view kDeviceReplyText = "The device reply holds no device identifier";
  static constexpr std::string_view kProfileReplyText = "The profile reply holds no account";
  // Successes of the message operations.
  static constexpr std::string_view kRegisteredText = "Registration completed";
  static constexpr std::string_view kCodeSentText = "The code was sent";
  static constexpr std::string_view kCodeConfirmedText = "The code was confirmed";
  static constexpr std::string_view kSignedOutText = "Signed out";
  static constexpr std::string_view kAccountDeletedText = "The account was deleted";
  static constexpr std::string_view kCountryUpdatedText = "The country was updated";
  static constexpr std::string_view kAnalyticsIdSetText = "The analytics identifier was set";
  static constexpr std::string_view kProfileChangedText = "The profile was changed";
  static constexpr std::string_view kValueSetText = "The value was set";
  // Store families of the device registration, by what the store name holds.
  static constexpr std::string_view kDesktopFamilyMarker = "desktop";
  static constexpr std::string_view kWebFamilyMarker = "web";
  static constexpr std::string_view kDesktopFamily = "pc";
  static constexpr std::string_view kWebFamily = "browser";
  static constexpr std::string_view kOtherFamily = "other";

  engine::Task<ApiResult<ApiMessageResponse>> RegisterAccountAsync(ProviderSignInRequest request) override;
  // The default verifier applies only to calls through BackendApiClient. Default arguments of
  // virtual methods come from the static type, so calls through IBackendApi use that interface's
  // defaults; keep both alike, here and in the other methods that have one.
  engine::Task<ApiResult<AuthSession>> ExchangeLoopbackCodeAsync(std::string code, std::string redirectUri,
                                                                 std::string codeVerifier = {}) override;
  // Takes a credential pair, while the exchanges declared before and after it take a code, the
  // redirect address and an optional verifier.
  engine::Task<ApiResult<AuthSession>> ExchangePkceCodeAsync(std::string credential,
                                                             std::string credentialExtra) override;
  engine::Task<ApiResult<AuthSession>> ExchangeRedirectCodeAsync(std::string code, std::string redirectUri,
                                                                 std::string codeVerifier = {}) override;
  engine::Task<ApiResult<ApiMessageResponse>> RequestEmailCodeAsync(std::string email,
                                                                    SignInProvider provider) override;
  engine::Task<ApiResult<ApiMessageResponse>> RequestResetCodeAsync(
      std::optional<CodeConfirmationRequest> request) override;
  // Follows a code request: without one the backend answers code_missing, and later code_expired,
  // code_invalid or, after too many wrong tries, code_attempts_exceeded.
  engine::Task<ApiResult<ApiMessageResponse>> ConfirmResetCodeAsync(
      std::optional<CodeConfirmationRequest> request) override;
  engine::Task<ApiResult<AuthSession>> SignInWithPasswordAsync(SignInRequest request) override;
  engine::Task<ApiResult<AuthSession>> RefreshTokensAsync(std::string refreshToken, std::string deviceId,
                                                          std::string storeName) override;
  // Takes the refresh token, unlike the user operations below, which take the access token.
  engine::Task<ApiResult<ApiMessageResponse>> RevokeSessionAsync(std::string refreshToken) override;
  // Shares the path /api/user/profile with ReadUserProfileAsync; only the HTTP method separates
  // them, DELETE here and GET there, so mixing them up would remove an account.
  engine::Task<ApiResult<ApiMessageResponse>> DeleteAccountAsync(std::string accessToken) override;
  engine::Task<ApiResult<UserRecord>> ReadUserProfileAsync(std::string accessToken) override;
  engine::Task<ApiResult<ApiMessageResponse>> UpdateCountryAsync(std::string countryCode,
                                                                 std::string accessToken) override;
  // The backend answers 204, which carries no body, so a success text cannot come from the reply.
  engine::Task<ApiResult<ApiMessageResponse>> RegisterAnalyticsIdAsync(std::string analyticsId,
                                                                       std::string accessToken) override;
  engine::Task<ApiResult<DeviceRegistration>> RegisterDeviceAsync(std::optional<DeviceInfo> device,
                                                                  std::string accessToken) override;
  engine::Task<ApiResult<ApiMessageResponse>> SaveUserDataAsync(engine::json::OrderedJson body,
                                                                std::string accessToken) override;
  engine::Task<ApiResult<ApiMessageResponse>> UpdateProfileAsync(std::optional<TextPairRequest> request,
                                                                 std::string accessToken) override;
  engine::Task<ApiResult<DeviceCheckResponse>> CheckDeviceAsync(std::string deviceId,
                                                                std::string accessToken) override;
  // The answer does not reveal whether an account exists: the reset purpose yields true for every
  // address, the default registration purpose false. A taken address shows up only as email_taken
  // when registering with the right code.
  engine::Task<ApiResult<LookupResponse>> CheckEmailAsync(
      std::string value, std::string accessToken, EmailCheckPurpose purpose = EmailCheckPurpose::Registration) override;
  // As a double, the value cannot tell 1.10 from 1.1.
  engine::Task<ApiResult<ApiMessageResponse>> ReportSeenVersionAsync(double value, std::string accessToken) override;

  // The decimal digits of the text, in order.
  static std::string DigitsOf(std::string_view text);
  // "ru" and "en" stay, blank gives "ru", anything else "en".
  static std::string CodeLanguage(std::string_view languageCode);
  // Matches on a part of the name, not the whole: one holding "desktop" gives "pc", one holding
  // "web" gives "browser", and a name with neither gives "other".
  static std::string StoreFamilyOf(std::string_view storeName);

 private:
  // Shared ownership keeps the three services alive at least as long as this client.
  std::shared_ptr<IApiHttpClient> http_;
  std::shared_ptr<ISettingsService> settings_;
  std::shared_ptr<IServerChoice> servers_;
};

}  // namespace velmora
