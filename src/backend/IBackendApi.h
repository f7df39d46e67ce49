#pragma once

#include <optional>
#include <string>

#include "backend/AccountReplies.h"
#include "backend/AccountRequests.h"
#include "backend/DeviceInfo.h"
#include "backend/ApiResult.h"
#include "backend/AuthSession.h"
#include "backend/BackendRecords.h"
#include "backend/UserRecord.h"
#include "engine/core/Json.h"
#include "engine/core/Task.h"

namespace velmora {

// The account side of the backend. Every operation ends in a result, never an
// exception: input it rejects is a failure of kind 2 (status 400, or 401 for
// a missing access token) and nothing is sent. Authorised operations take the
// access token from their caller (IAuthTokenProvider::GetAccessTokenAsync).
//
//   auto signedIn = co_await api->SignInWithPasswordAsync(request);
//   if (signedIn.IsSuccess()) tokens->SetSession(signedIn.Value());
class IBackendApi {
 public:
  virtual ~IBackendApi() = default;

  // With a code (its digits; exactly 4) to the registration-with-code path,
  // without one to the registration path.
  virtual engine::Task<ApiResult<ApiMessageResponse>> RegisterAccountAsync(ProviderSignInRequest request) = 0;
  // The browser sign-in's code, with the redirect address the authorize page
  // carried and the PKCE verifier of its challenge (empty: none sent).
  virtual engine::Task<ApiResult<AuthSession>> ExchangeLoopbackCodeAsync(std::string code, std::string redirectUri,
                                                                         std::string codeVerifier = {}) = 0;
  // A credential an outside authentication session delivered.
  virtual engine::Task<ApiResult<AuthSession>> ExchangePkceCodeAsync(std::string credential,
                                                                     std::string credentialExtra) = 0;
  virtual engine::Task<ApiResult<AuthSession>> ExchangeRedirectCodeAsync(std::string code, std::string redirectUri,
                                                                         std::string codeVerifier = {}) = 0;
  virtual engine::Task<ApiResult<ApiMessageResponse>> RequestEmailCodeAsync(std::string email,
                                                                            SignInProvider provider) = 0;
  // RequestEmailCodeAsync for a reset, to the record's address.
  virtual engine::Task<ApiResult<ApiMessageResponse>> RequestResetCodeAsync(
      std::optional<CodeConfirmationRequest> request) = 0;
  // Without a new password the code is only checked; with one it is set.
  virtual engine::Task<ApiResult<ApiMessageResponse>> ConfirmResetCodeAsync(
      std::optional<CodeConfirmationRequest> request) = 0;
  virtual engine::Task<ApiResult<AuthSession>> SignInWithPasswordAsync(SignInRequest request) = 0;
  virtual engine::Task<ApiResult<AuthSession>> RefreshTokensAsync(std::string refreshToken, std::string deviceId,
                                                                  std::string storeName) = 0;
  virtual engine::Task<ApiResult<ApiMessageResponse>> RevokeSessionAsync(std::string refreshToken) = 0;
  virtual engine::Task<ApiResult<ApiMessageResponse>> DeleteAccountAsync(std::string accessToken) = 0;
  // The signed-in user's profile; a reply without an account is a failure
  // of kind 3.
  virtual engine::Task<ApiResult<UserRecord>> ReadUserProfileAsync(std::string accessToken) = 0;
  virtual engine::Task<ApiResult<ApiMessageResponse>> UpdateCountryAsync(std::string countryCode,
                                                                         std::string accessToken) = 0;
  virtual engine::Task<ApiResult<ApiMessageResponse>> RegisterAnalyticsIdAsync(std::string analyticsId,
                                                                               std::string accessToken) = 0;
  virtual engine::Task<ApiResult<DeviceRegistration>> RegisterDeviceAsync(std::optional<DeviceInfo> device,
                                                                          std::string accessToken) = 0;
  // The caller's body as it stands; the reply's message record as read.
  virtual engine::Task<ApiResult<ApiMessageResponse>> SaveUserDataAsync(engine::json::OrderedJson body,
                                                                        std::string accessToken) = 0;
  virtual engine::Task<ApiResult<ApiMessageResponse>> UpdateProfileAsync(std::optional<TextPairRequest> request,
                                                                         std::string accessToken) = 0;
  // Whether the signed-in account registered the device (its identifier is
  // sent as a query value).
  virtual engine::Task<ApiResult<DeviceCheckResponse>> CheckDeviceAsync(std::string deviceId,
                                                                        std::string accessToken) = 0;
  // The e-mail check; the password reset's marks its purpose in the query.
  virtual engine::Task<ApiResult<LookupResponse>> CheckEmailAsync(
      std::string value, std::string accessToken, EmailCheckPurpose purpose = EmailCheckPurpose::Registration) = 0;
  virtual engine::Task<ApiResult<ApiMessageResponse>> ReportSeenVersionAsync(double value, std::string accessToken) = 0;
};

}  // namespace velmora
