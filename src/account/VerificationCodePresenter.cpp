/*
 * Connects the code screen's view with the services that check a code and send a new one. The
 * view's events start coroutines: a submitted code goes to the registration or the reset service,
 * depending on the pending record, and the outcome becomes a navigation or an error text. When a
 * code is refused, the auth service's last code failure may replace the general refusal with a
 * more exact message and free the resend button. A successful resend locks that button again.
 */
#include "account/VerificationCodePresenter.h"

#include <array>

#include "account/AccountScreens.h"
#include "backend/BackendRoutes.h"
#include "engine/core/OperationCanceledException.h"
#include "engine/core/Text.h"

namespace velmora {
namespace {

// Each key goes to ResolveText together with its English fallback. The countdown text carries the
// placeholders {m} and {ss}, which ResendCountdown::Format fills; a translation that lacks them
// shows no remaining time.
constexpr std::string_view kRejectedKey = "forms.code.rejected";
constexpr std::string_view kRejectedFallback = "This code is not correct. Please check it and try again.";
constexpr std::string_view kMissingKey = "forms.code.missing";
constexpr std::string_view kMissingFallback = "The registration has expired. Please register again.";
constexpr std::string_view kCreatedKey = "forms.code.created_sign_in";
constexpr std::string_view kCreatedFallback = "Your account was created. Please sign in.";
constexpr std::string_view kTakenKey = "forms.code.email_taken";
constexpr std::string_view kTakenFallback = "An account already uses this e-mail. Please sign in.";
constexpr std::string_view kFailedKey = "forms.code.failed";
constexpr std::string_view kFailedFallback = "Something went wrong. Please try again.";
constexpr std::string_view kResendFailedKey = "forms.code.resend_failed";
constexpr std::string_view kResendFailedFallback = "The code could not be sent again. Please try later.";
constexpr std::string_view kCountdownKey = "forms.code.countdown";
constexpr std::string_view kCountdownFallback = "Send again in {m}:{ss}";
constexpr std::string_view kResendKey = "forms.code.resend";
constexpr std::string_view kResendFallback = "Send the code again";
constexpr std::string_view kUsedUpKey = "forms.code.used_up";
constexpr std::string_view kUsedUpFallback =
    "Too many wrong codes: this code can no longer be used. Please ask for a new code.";
constexpr std::string_view kExpiredKey = "forms.code.expired";
constexpr std::string_view kExpiredFallback = "This code has expired. Please ask for a new code.";
constexpr std::string_view kNoCodeKey = "forms.code.no_code";
constexpr std::string_view kNoCodeFallback = "This code can no longer be used. Please ask for a new code.";
constexpr std::string_view kNoConnectionKey = "forms.code.no_connection";
constexpr std::string_view kNoConnectionFallback = "The server could not be reached. Please check your connection.";

// Words of a failure's message that mean the server was not reached.
constexpr std::array<std::string_view, 5> kConnectionWords = {"connection", "network", "timed out", "timeout",
                                                              "resolve"};

bool NamesConnectionFailure(std::string_view message) {
  // The word list is in lower case, so the message is lowered first. Words match anywhere in it:
  // "Connection refused" and "Request timed out" both count as connection failures.
  const auto lower = engine::text::ToLower(message);
  for (auto word : kConnectionWords) {
    if (lower.find(word) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

VerificationCodePresenter::VerificationCodePresenter(
    std::shared_ptr<INavigationService> navigation, std::shared_ptr<VerificationCodeView> view,
    std::shared_ptr<IPendingAccountRecord> record, std::shared_ptr<IRegistrationService> registration,
    std::shared_ptr<IPasswordResetService> reset, std::shared_ptr<IProviderTokenExchange> codes,
    std::shared_ptr<ILoadingOverlay> overlay, std::shared_ptr<ILogService> log, std::shared_ptr<ScreenRegistry> registry,
    std::shared_ptr<IStatusPanel> status, std::shared_ptr<IAuthService> auth)
    : ScreenPresenter(std::move(navigation), std::move(log)),
      view_(std::move(view)),
      record_(std::move(record)),
      registration_(std::move(registration)),
      reset_(std::move(reset)),
      codes_(std::move(codes)),
      overlay_(std::move(overlay)),
      registry_(std::move(registry)),
      status_(std::move(status)),
      auth_(std::move(auth)) {
  tokens_[0] = view_->CodeSubmitted.Add([this](const std::string& code) {
    // The code is captured by value because the coroutine can still be running after the event,
    // and the string it passed by reference, are gone.
    RunSafeAsync([this, code] { return OnCodeSubmittedAsync(code); }, "OnCodeSubmittedAsync").Forget();
  });
  tokens_[1] = view_->ResendRequested.Add(
      [this] { RunSafeAsync([this] { return OnResendAsync(); }, "OnResendAsync").Forget(); });
  tokens_[2] = view_->BackRequested.Add([this] { Navigation().NavigateBack(); });
}

void VerificationCodePresenter::OnDispose() {
  // The handlers capture this presenter, so they must leave the view's events before it goes away;
  // otherwise a later event would call into a destroyed object.
  view_->CodeSubmitted.Remove(tokens_[0]);
  view_->ResendRequested.Remove(tokens_[1]);
  view_->BackRequested.Remove(tokens_[2]);
}

void VerificationCodePresenter::Open(const ScreenArgs&) {
  view_->Show();
  RestartResendCountdown();
}

void VerificationCodePresenter::Close() { view_->Hide(); }

void VerificationCodePresenter::RestartResendCountdown() {
  view_->StartResendCountdown(kCountdownKey, kCountdownFallback, kResendKey, kResendFallback);
}

engine::Task<void> VerificationCodePresenter::OnCodeSubmittedAsync(std::string code) {
  // The full code and the confirm button may both raise it: one check runs.
  if (busy_) co_return;
  busy_ = true;
  // Clears busy_ on every way out of the coroutine, be it a normal end or the rethrown
  // cancellation. The flag has to stay set across the awaits below, because that is when a second
  // submit can arrive.
  struct Release {
    bool& flag;
    ~Release() { flag = false; }
  } release{busy_};
  // An empty text removes the message of the previous try before the new check begins.
  view_->ShowError({});
  try {
    // The overlay goes before a failure is told.
    auto hold = overlay_->Acquire(view_->ResolveText(kCheckingOverlay, "Checking the code…"));
    if (record_->PendingPurpose() == CodePurpose::Registration) {
      co_await ConfirmRegistrationAsync(std::move(code));
    } else {
      co_await CheckResetCodeAsync(std::move(code));
    }
  } catch (const engine::OperationCanceledException&) {
    // A cancelled check is passed on to the caller, with no log entry and no error text here.
    throw;
  } catch (const std::exception& e) {
    // The log gets the exception's own text, while the user sees one of two general messages,
    // chosen by the words in that text. The screen stays open, so the code can be submitted again.
    Log().Error(std::string("The code could not be checked: ") + e.what());
    view_->ShowError(NamesConnectionFailure(e.what()) ? view_->ResolveText(kNoConnectionKey, kNoConnectionFallback)
                                                      : view_->ResolveText(kFailedKey, kFailedFallback));
  }
}

engine::Task<void> VerificationCodePresenter::ConfirmRegistrationAsync(std::string code) {
  const auto result = co_await registration_->ConfirmRegistrationAsync(std::move(code));
  if (result.Succeeded) {
    // Success leaves this screen, so no message is shown and the failure kinds below are not
    // looked at.
    AccountScreens::ResetAndOpen(Navigation(), registry_.get(), AccountScreens::Home);
    co_return;
  }
  switch (result.FailureKind) {
    case 1:
      view_->ShowError(view_->ResolveText(kMissingKey, kMissingFallback));
      break;
    case 2:
      // The more exact reason is tried first; the general "not correct" text appears only when
      // ShowCodeUsedUp has shown nothing.
      if (!ShowCodeUsedUp()) view_->ShowError(view_->ResolveText(kRejectedKey, kRejectedFallback));
      break;
    case 3:
      // The account exists now; only the sign-in is left to do. The code
      // screen closes, so the status panel carries the message.
      view_->ShowError(view_->ResolveText(kCreatedKey, kCreatedFallback));
      if (status_) status_->ShowSuccess(view_->ResolveText(kCreatedKey, kCreatedFallback));
      AccountScreens::ResetAndOpen(Navigation(), registry_.get(), AccountScreens::SignIn);
      break;
    case 4:
      view_->ShowError(view_->ResolveText(kTakenKey, kTakenFallback));
      break;
    default:
      view_->ShowError(view_->ResolveText(kFailedKey, kFailedFallback));
  }
}

engine::Task<void> VerificationCodePresenter::CheckResetCodeAsync(std::string code) {
  const auto result = co_await reset_->VerifyCodeAsync(std::move(code));
  if (result.Succeeded()) {
    Navigation().OpenByName(kNewPasswordScreen);
    co_return;
  }
  // Missing input is tested first, so the short circuit keeps ShowCodeUsedUp from being asked
  // about it and the general failure text follows. For other failures a true result means the
  // message is already on screen and must not be overwritten.
  if (result.Failure() != CodeCheckFailure::MissingInput && ShowCodeUsedUp()) co_return;
  view_->ShowError(result.Failure() == CodeCheckFailure::MissingInput
                       ? view_->ResolveText(kFailedKey, kFailedFallback)
                       : view_->ResolveText(kRejectedKey, kRejectedFallback));
}

bool VerificationCodePresenter::ShowCodeUsedUp() {
  namespace keywords = routes::keywords;
  const auto failure = auth_ ? auth_->LastCodeFailure() : std::nullopt;
  // With no auth service, no recorded failure or a merely wrong code, the present code may still
  // be worth another try. The caller then shows its own message and the countdown goes on. Of the
  // remaining reasons, two have their own text and the rest share the "no longer be used" one.
  if (!failure || *failure == keywords::kCodeInvalid) return false;
  if (*failure == keywords::kCodeAttemptsExceeded) {
    view_->ShowError(view_->ResolveText(kUsedUpKey, kUsedUpFallback));
  } else if (*failure == keywords::kCodeExpired) {
    view_->ShowError(view_->ResolveText(kExpiredKey, kExpiredFallback));
  } else {
    view_->ShowError(view_->ResolveText(kNoCodeKey, kNoCodeFallback));
  }
  // Only a new code helps now: the resend button is ready at once.
  view_->StopResendCountdown();
  // A countdown that is stopped early does not make its final call to the button, which would stay
  // disabled with the last remaining time. Caption and enabled state are therefore set here.
  view_->ReadyResend(view_->ResolveText(kResendKey, kResendFallback));
  return true;
}

engine::Task<void> VerificationCodePresenter::OnResendAsync() {
  const auto email = record_->PendingEmail();
  // Without a pending address there is nowhere to send a code, so the request ends before the
  // overlay appears.
  if (engine::text::IsBlank(email)) co_return;
  auto hold = overlay_->Acquire(view_->ResolveText(kResendingOverlay, "Sending the code…"));
  const bool registration = record_->PendingPurpose() == CodePurpose::Registration;
  const bool sent =
      registration ? co_await codes_->RequestEmailCodeAsync(email, SignInProvider::Email, record_->PendingName(),
                                                            record_->PendingPassword())
                   : co_await codes_->RequestEmailCodeAsync(email, SignInProvider::PasswordReset, std::nullopt,
                                                            std::nullopt);
  if (sent) {
    // Only a code that was sent starts the lock again. After a failure the countdown is not
    // restarted, so the user can ask again without waiting.
    RestartResendCountdown();
  } else {
    view_->ShowError(view_->ResolveText(kResendFailedKey, kResendFailedFallback));
  }
}

}  // namespace velmora
