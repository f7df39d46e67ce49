/*
 * Links the new-password form to the reset service: a submitted password starts a task that sets
 * it, and the result picks the next screen. The subscription lasts from the constructor to
 * OnDispose, so Open and Close just show and hide the view.
 */
#include "account/NewPasswordPresenter.h"

#include "account/AccountScreens.h"

namespace velmora {

NewPasswordPresenter::NewPasswordPresenter(std::shared_ptr<INavigationService> navigation,
                                           std::shared_ptr<NewPasswordView> view,
                                           std::shared_ptr<IPasswordResetService> reset,
                                           std::shared_ptr<ILogService> log)
    : ScreenPresenter(std::move(navigation), std::move(log)), view_(std::move(view)), reset_(std::move(reset)) {
  token_ = view_->PasswordSubmitted.Add([this](const std::string& password) {
    // The password is captured by value because the task may still be running after the event's
    // reference is gone.
    RunSafeAsync([this, password] { return OnNewPasswordAsync(password); }, "OnNewPasswordAsync").Forget();
  });
}

void NewPasswordPresenter::OnDispose() { view_->PasswordSubmitted.Remove(token_); }

void NewPasswordPresenter::Open(const ScreenArgs&) { view_->Show(); }

void NewPasswordPresenter::Close() { view_->HideScreenView(); }

engine::Task<void> NewPasswordPresenter::OnNewPasswordAsync(std::string password) {
  const auto result = co_await reset_->SetNewPasswordAsync(std::move(password));
  if (result.Succeeded()) {
    Navigation().OpenByName(kChangedScreen);
    co_return;
  }
  // This failure differs from the others only in the log; they all lead to the same screen below.
  if (result.Failure() == NewPasswordFailure::MissingInput) {
    Log().Info("The new password could not be set: the password, the e-mail or the code is missing.");
  }
  Navigation().OpenByName(AccountScreens::SignIn);
}

}  // namespace velmora
