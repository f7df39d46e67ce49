/*
 * Carries a password reset through three calls that share the pending e-mail and code in the local
 * account store. VerifyCodeAsync needs the pending e-mail to be there already and saves the code
 * once it is accepted; SetNewPasswordAsync reads both back. RequestResetAsync itself writes
 * nothing to the store. Refusals come back as failure values, and RequestResetAsync also turns
 * exceptions other than cancellation into one.
 */
#include "account/PasswordResetService.h"

#include "engine/core/OperationCanceledException.h"
#include "engine/core/Text.h"

namespace velmora {

PasswordResetService::PasswordResetService(std::shared_ptr<IAuthService> auth, std::shared_ptr<IAccountFacade> account,
                                           std::shared_ptr<IProviderTokenExchange> codes,
                                           std::shared_ptr<ILocalAccountStore> store, std::shared_ptr<ILogService> log)
    : auth_(std::move(auth)),
      account_(std::move(account)),
      codes_(std::move(codes)),
      store_(std::move(store)),
      log_(std::move(log)) {}

engine::Task<ResetRequestResult> PasswordResetService::RequestResetAsync(std::string email) {
  try {
    // An address that is not registered ends the step here, before any code is requested.
    if (!co_await auth_->CheckEmailAsync(email, EmailCheckPurpose::PasswordReset)) co_return ResetRequestResult(false, ResetRequestFailure::NotRegistered);
    const bool sent = co_await codes_->RequestEmailCodeAsync(email, SignInProvider::PasswordReset, std::nullopt,
                                                             std::nullopt);
    co_return sent ? ResetRequestResult(true, ResetRequestFailure::None)
                   : ResetRequestResult(false, ResetRequestFailure::SendFailed);
  } catch (const engine::OperationCanceledException&) {
    // Cancellation is not a failed request, so it passes through to the caller before the general
    // handler can turn it into a result.
    throw;
  } catch (const std::exception& e) {
    log_->Error(std::string("The password reset code could not be requested: ") + e.what());
  }
  co_return ResetRequestResult(false, ResetRequestFailure::Exception);
}

engine::Task<CodeCheckResult> PasswordResetService::VerifyCodeAsync(std::string code) {
  // The copy outlives the awaits below, so the address saved with the code is the one the code was
  // checked for.
  const std::string email = store_->PendingEmail();
  if (engine::text::IsBlank(code) || engine::text::IsBlank(email)) {
    co_return CodeCheckResult(false, CodeCheckFailure::MissingInput);
  }
  // Without a password the request serves as a check of the code; SetNewPasswordAsync makes the
  // same call with the password filled in.
  if (!co_await auth_->ResetPasswordAsync(NewPasswordRequest{email, code, std::nullopt})) {
    co_return CodeCheckResult(false, CodeCheckFailure::Rejected);
  }
  co_await store_->SavePendingResetAsync(email, code);
  co_return CodeCheckResult(true, CodeCheckFailure::None);
}

engine::Task<NewPasswordResult> PasswordResetService::SetNewPasswordAsync(std::string newPassword) {
  if (engine::text::IsBlank(newPassword)) co_return NewPasswordResult(false, NewPasswordFailure::MissingInput);
  const std::string code = store_->PendingCode();
  const std::string email = store_->PendingEmail();
  // Blanks count as given here; only a missing code or e-mail stops the step.
  if (code.empty() || email.empty()) co_return NewPasswordResult(false, NewPasswordFailure::MissingInput);
  if (!co_await auth_->CheckEmailAsync(email, EmailCheckPurpose::PasswordReset)) {
    co_return NewPasswordResult(false, NewPasswordFailure::NotRegistered);
  }
  if (!co_await auth_->ResetPasswordAsync(NewPasswordRequest{email, code, newPassword})) {
    co_return NewPasswordResult(false, NewPasswordFailure::Rejected);
  }
  auto signIn = co_await account_->SignInWithEmailAsync(email, newPassword);
  // The pending values go whether or not the sign-in succeeded, since the code has done its work
  // once the password is set.
  co_await store_->ClearPendingAsync();
  // The password is changed either way; a failed sign-in only means the
  // user signs in by hand (the next screen sees nobody is signed in).
  if (!signIn.Succeeded()) log_->Warning("The new password was set, but signing in with it failed.");
  co_return NewPasswordResult(true, NewPasswordFailure::None);
}

}  // namespace velmora
