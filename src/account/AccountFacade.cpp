#include "account/AccountFacade.h"

#include "account/AuthErrorCodes.h"
#include "app/host/Device.h"
#include "engine/core/OperationCanceledException.h"
#include "engine/core/Text.h"

namespace velmora {

AccountFacade::AccountFacade(std::shared_ptr<ILogService> log, std::shared_ptr<IAuthService> auth,
                             std::shared_ptr<IAnalyticsService> analytics)
    : log_(std::move(log)), auth_(std::move(auth)), analytics_(std::move(analytics)) {}

SignInFailureKind AccountFacade::ClassifyFailure() const {
  const auto code = auth_->LastFailureKeyword();
  if (!code) return SignInFailureKind::Failed;
  if (engine::text::EqualsIgnoreCase(*code, AuthErrorCodes::CodeB)) return SignInFailureKind::ErrorCodeB;
  if (engine::text::EqualsIgnoreCase(*code, AuthErrorCodes::CodeA)) return SignInFailureKind::ErrorCodeA;
  if (*code == AuthErrorCodes::Unreachable) return SignInFailureKind::Unreachable;
  return SignInFailureKind::Failed;
}

void AccountFacade::IdentifyAnalyticsUser(const std::shared_ptr<const UserRecord>& profile) {
  if (!profile || engine::text::IsBlank(profile->UserId)) return;
  analytics_->SetUserId(profile->UserId);
  analytics_->SetUserProfile(profile.get());
}

void AccountFacade::ReportAccountEvent(std::string_view value) { analytics_->ReportSignIn(value); }

engine::Task<SignInResult> AccountFacade::SignInWithEmailAsync(std::string email, std::string password) {
  try {
    EmailSignInRequest request{engine::text::Trim(email), std::move(password), device::GetDeviceId(), device::GetVersionText()};
    if (!co_await auth_->SignInWithEmailAsync(std::move(request))) co_return SignInResult(false, ClassifyFailure());
    IdentifyAnalyticsUser(auth_->CurrentUser());
    co_return SignInResult(true, SignInFailureKind::None);
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    log_->Error(std::string("E-mail sign-in failed: ") + e.what());
  }
  co_return SignInResult(false, SignInFailureKind::Exception);
}

engine::Task<SignInResult> AccountFacade::SignInWithBrowserAsync() {
  try {
    if (!co_await auth_->SignInWithBrowserAsync()) co_return SignInResult(false, ClassifyFailure());
    IdentifyAnalyticsUser(auth_->CurrentUser());
    if (auth_->IsNewAccount()) ReportAccountEvent(kBrowserAccountEvent);
    log_->Log("Browser sign-in completed.", LevelWords::Info);
    co_return SignInResult(true, SignInFailureKind::None);
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    log_->Error(std::string("Browser sign-in failed: ") + e.what());
  }
  co_return SignInResult(false, SignInFailureKind::Exception);
}

engine::Task<SignInResult> AccountFacade::SignInWithPkceAsync() {
  try {
    log_->Info("Browser sign-in with a checked state starts.");
    if (!co_await auth_->SignInWithPkceAsync()) {
      log_->Warning("Browser sign-in with a checked state was refused.");
      co_return SignInResult(false, ClassifyFailure());
    }
    log_->Info("Browser sign-in with a checked state succeeded.");
    IdentifyAnalyticsUser(auth_->CurrentUser());
    if (auth_->IsNewAccount()) ReportAccountEvent(kPkceAccountEvent);
    log_->Info("The signed-in user is identified.");
    log_->Info("Browser sign-in with a checked state completed.");
    co_return SignInResult(true, SignInFailureKind::None);
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    log_->Error(std::string("Browser sign-in with a checked state failed: ") + e.what());
  }
  co_return SignInResult(false, SignInFailureKind::Exception);
}

}  // namespace velmora
