#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "account/IAccountRegistrar.h"
#include "account/IAuthService.h"
#include "app/logging/ILogService.h"
#include "backend/ApiResult.h"
#include "backend/IAuthTokenProvider.h"
#include "backend/IBackendApi.h"
#include "backend/ILoopbackSignIn.h"
#include "backend/IPkceSignIn.h"
#include "engine/core/Container.h"
#include "telemetry/IAnalyticsIdentity.h"

namespace velmora {

// Signs the user in (loopback browser, state-checked browser, e-mail and
// password) and out, and runs the account operations of the backend. The
// tokens live in the session store. After each sign-in, in this order: this
// device is registered (once per session), the user's record is read, and in
// the background the country is stored (when the backend has none) and the
// analytics identifier is registered (once per session, at most three
// attempts 500 ms and then 1,000 ms apart; not at all when the analytics back
// end issues no identifiers, as the desktop's does not). Failure texts pass
// through SanitizeFailureText before any of them is logged.
class AuthService final : public IAuthService,
                          public IAccountRegistrar,
                          public std::enable_shared_from_this<AuthService> {
 public:
  using Deps = engine::Inject<IBackendApi, ILoopbackSignIn, IPkceSignIn, IAuthTokenProvider, ILogService,
                              engine::InjectOptional<IAnalyticsIdentity>>;
  AuthService(std::shared_ptr<IBackendApi> backend, std::shared_ptr<ILoopbackSignIn> loopback,
              std::shared_ptr<IPkceSignIn> pkce, std::shared_ptr<IAuthTokenProvider> tokens,
              std::shared_ptr<ILogService> log, std::shared_ptr<IAnalyticsIdentity> analytics = nullptr);

  static constexpr int kAnalyticsIdAttempts = 3;
  static constexpr int kAnalyticsIdFirstDelayMs = 500;
  static constexpr int kAnalyticsIdTimeoutMs = 3000;

  engine::Task<bool> SignInWithBrowserAsync() override;
  engine::Task<bool> SignInWithPkceAsync() override;
  engine::Task<bool> SignInWithEmailAsync(EmailSignInRequest request) override;
  std::optional<std::string> LastFailureKeyword() const override { return lastFailureKeyword_; }
  std::optional<std::string> LastCodeFailure() const override { return lastCodeFailure_; }
  bool IsNewAccount() const override { return newAccount_; }
  std::shared_ptr<const UserRecord> CurrentUser() const override { return currentUser_; }
  engine::Task<std::shared_ptr<const UserRecord>> RefreshUserAsync() override;
  engine::Task<bool> UpdateProfileAsync(ProfileUpdateRequest request) override;
  engine::Task<bool> CheckEmailAsync(std::string email,
                                     EmailCheckPurpose purpose = EmailCheckPurpose::Registration) override;
  engine::Task<bool> ResetPasswordAsync(NewPasswordRequest request) override;
  engine::Task<bool> SignOutAsync() override;
  engine::Task<bool> DeleteAccountAsync() override;
  engine::Task<bool> ReportSeenVersionAsync(double version) override;
  engine::Task<bool> RequestResetCodeAsync(CodeConfirmationRequest request) override;
  engine::Task<bool> SaveUserDataAsync(engine::json::OrderedJson record) override;
  engine::Task<std::optional<velmora::DeviceRegistration>> EnsureDeviceRegisteredAsync(
      std::optional<DeviceInfo> info) override;
  engine::Task<std::optional<velmora::DeviceRegistration>> RegisterDeviceWithInfoAsync(
      std::optional<DeviceInfo> info) override;
  std::optional<velmora::DeviceRegistration> DeviceRegistration() const override { return device_; }
  engine::Task<bool> CheckDeviceAsync() override;
  engine::Task<RegistrationReply> RegisterAsync(ProviderSignInRequest request) override;

  // The recognised keyword the failure text holds (AuthErrorCodes::CodeA
  // tested first, case-insensitively), or none.
  static std::optional<std::string> ClassifyFailure(std::string_view text);
  // What may be logged of a failure text: a placeholder for a blank one,
  // only its length when it holds a credential marker, at most 500
  // characters otherwise.
  static std::string SanitizeFailureText(std::string_view text);
  static constexpr std::size_t kMaxLoggedFailureLength = 500;

 private:
  engine::Task<bool> CompleteSessionAsync(AuthSession session, bool browser);
  engine::Task<void> RegisterDeviceAsync();
  // Whether the device registration the backend answered holds an identifier.
  bool HoldsDeviceRegistration() const;
  // Sends this device's registration and keeps what the backend answered.
  engine::Task<ApiResult<velmora::DeviceRegistration>> SendDeviceRegistrationAsync(DeviceInfo info,
                                                                                   std::string token);
  // The flag of an answered message operation; a refusal or an unconfirmed
  // answer is logged as a warning.
  bool Accepted(const ApiResult<ApiMessageResponse>& result, std::string_view refused, std::string_view unconfirmed);
  engine::Task<void> SyncCountryAsync();
  // The held record, else the one the backend reads (none on a failure).
  engine::Task<std::shared_ptr<const UserRecord>> LoadUserAsync();
  engine::Task<ApiResult<UserRecord>> FetchProfileAsync(std::string token);
  // Starts the registration for the current session unless it ran with
  // success or is running; the task of that registration.
  engine::Task<void> EnsureAnalyticsIdRegistered();
  engine::Task<void> RegisterAnalyticsIdAsync(std::int64_t version);
  // The access token, or empty when there is no session or it cannot be
  // refreshed (the reason is logged).
  engine::Task<std::string> AccessTokenOrEmptyAsync();
  void ClearLocalSession();
  template <class T>
  void LogApiFailure(std::string_view operation, const ApiResult<T>& result, bool callerExpectsIt);

  std::shared_ptr<IBackendApi> backend_;
  std::shared_ptr<ILoopbackSignIn> loopback_;
  std::shared_ptr<IPkceSignIn> pkce_;
  std::shared_ptr<IAuthTokenProvider> tokens_;
  std::shared_ptr<ILogService> log_;
  std::shared_ptr<IAnalyticsIdentity> analytics_;
  std::shared_ptr<const UserRecord> currentUser_;
  std::optional<velmora::DeviceRegistration> device_;
  std::optional<std::string> lastFailureKeyword_;
  std::optional<std::string> lastCodeFailure_;
  bool newAccount_ = false;
  // Guards the two session versions and the running registration.
  std::mutex registrationLock_;
  std::int64_t pendingVersion_ = -1;
  std::int64_t registeredVersion_ = -1;
  engine::Task<void> analyticsRegistration_ = engine::CompletedTask();
};

}  // namespace velmora
