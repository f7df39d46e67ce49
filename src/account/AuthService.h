#pragma once

#include <memory>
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

namespace velmora {

// Signs the user in (loopback browser, state-checked browser, e-mail and
// password) and out, and runs the account operations of the backend. The
// tokens live in the session store; after each sign-in this device is
// registered once per session. Failure texts pass through
// SanitizeFailureText before any of them is logged.
class AuthService final : public IAuthService, public IAccountRegistrar {
 public:
  using Deps = engine::Inject<IBackendApi, ILoopbackSignIn, IPkceSignIn, IAuthTokenProvider, ILogService>;
  AuthService(std::shared_ptr<IBackendApi> backend, std::shared_ptr<ILoopbackSignIn> loopback,
              std::shared_ptr<IPkceSignIn> pkce, std::shared_ptr<IAuthTokenProvider> tokens,
              std::shared_ptr<ILogService> log);

  engine::Task<bool> SignInWithBrowserAsync() override;
  engine::Task<bool> SignInWithPkceAsync() override;
  engine::Task<bool> CompleteSignInAsync(EmailSignInRequest request) override;
  std::optional<std::string> LastErrorCode() const override { return lastErrorCode_; }
  bool LastSignInFlag() const override { return newAccount_; }
  std::shared_ptr<const UserRecord> CurrentProfile() const override { return currentUser_; }
  engine::Task<bool> IsEmailRegisteredAsync(std::string email,
                                            EmailCheckPurpose purpose = EmailCheckPurpose::Registration) override;
  engine::Task<bool> ResetPasswordAsync(NewPasswordRequest request) override;
  engine::Task<bool> SignOutAsync() override;
  engine::Task<bool> DeleteAccountAsync() override;
  engine::Task<bool> SaveStoriesVersionAsync(int version) override;
  engine::Task<bool> RegisterAsync(ProviderSignInRequest request) override;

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
  engine::Task<void> SyncCountryAsync();
  void ClearLocalSession();
  template <class T>
  void LogApiFailure(std::string_view operation, const ApiResult<T>& result, bool callerExpectsIt);

  std::shared_ptr<IBackendApi> backend_;
  std::shared_ptr<ILoopbackSignIn> loopback_;
  std::shared_ptr<IPkceSignIn> pkce_;
  std::shared_ptr<IAuthTokenProvider> tokens_;
  std::shared_ptr<ILogService> log_;
  std::shared_ptr<const UserRecord> currentUser_;
  std::optional<DeviceRegistration> device_;
  std::optional<std::string> lastErrorCode_;
  bool newAccount_ = false;
};

}  // namespace velmora
