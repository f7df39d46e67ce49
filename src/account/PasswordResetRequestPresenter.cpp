/*
 * Turns the typed e-mail into a reset request and shows the outcome. A submit runs
 * OnResetRequestedAsync, which waits for the service and then either opens the code screen or
 * writes an error into the form, where the user can try again. The back button goes straight to
 * the navigation.
 */
#include "account/PasswordResetRequestPresenter.h"

#include "engine/core/Text.h"

namespace velmora {
namespace {

constexpr std::string_view kRefusedKey = "forms.reset.refused";
constexpr std::string_view kRefusedFallback = "No account uses this e-mail:";
constexpr std::string_view kSendFailedKey = "forms.reset.send_failed";
constexpr std::string_view kSendFailedFallback = "The reset code could not be sent. Please try again.";

}  // namespace

PasswordResetRequestPresenter::PasswordResetRequestPresenter(std::shared_ptr<INavigationService> navigation,
                                                             std::shared_ptr<PasswordResetRequestView> view,
                                                             std::shared_ptr<IPasswordResetService> reset,
                                                             std::shared_ptr<ILogService> log)
    : ScreenPresenter(std::move(navigation), std::move(log)), view_(std::move(view)), reset_(std::move(reset)) {
  // Slot 0 holds the submit handler and slot 1 the back handler; OnDispose has to remove them in
  // the same pairing.
  tokens_[0] = view_->ResetRequested.Add([this](const std::string& email) {
    RunSafeAsync([this, email] { return OnResetRequestedAsync(email); }, "OnResetRequestedAsync").Forget();
  });
  tokens_[1] = view_->BackRequested.Add([this] { Navigation().NavigateBack(); });
}

void PasswordResetRequestPresenter::OnDispose() {
  view_->ResetRequested.Remove(tokens_[0]);
  view_->BackRequested.Remove(tokens_[1]);
}

void PasswordResetRequestPresenter::Open(const ScreenArgs&) {
  // An error from an earlier opening would otherwise still stand in the form.
  view_->ShowError({});
  view_->Show();
}

void PasswordResetRequestPresenter::Close() { view_->HideScreenView(); }

engine::Task<void> PasswordResetRequestPresenter::OnResetRequestedAsync(std::string email) {
  email = engine::text::Trim(email);
  const auto result = co_await reset_->RequestResetAsync(email);
  if (result.Succeeded()) {
    Navigation().OpenByName(kCodeScreen);
  } else if (result.Failure() == ResetRequestFailure::NotRegistered) {
    Log().Info("The reset was refused for the e-mail given.");
    // The fallback ends in a colon because the trimmed e-mail follows it after a space; a
    // translation has to allow for that.
    view_->ShowError(view_->ResolveText(kRefusedKey, kRefusedFallback) + " " + email);
  } else {
    Log().Warning(kSendFailedFallback);
    view_->ShowError(view_->ResolveText(kSendFailedKey, kSendFailedFallback));
  }
}

}  // namespace velmora
