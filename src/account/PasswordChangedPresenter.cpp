/*
 * Handles the last page of a password reset: the view's button runs OnContinue, which looks at the
 * user state and opens one of two screens. The handler is added in the constructor and removed in
 * OnDispose, so it stays attached while the page is closed.
 */
#include "account/PasswordChangedPresenter.h"

#include "account/AccountScreens.h"

namespace velmora {

PasswordChangedPresenter::PasswordChangedPresenter(std::shared_ptr<INavigationService> navigation,
                                                   std::shared_ptr<PasswordChangedView> view,
                                                   std::shared_ptr<IUserStateService> userState,
                                                   std::shared_ptr<ILogService> log,
                                                   std::shared_ptr<ScreenRegistry> registry)
    : ScreenPresenter(std::move(navigation), std::move(log)),
      view_(std::move(view)),
      userState_(std::move(userState)),
      registry_(std::move(registry)) {
  token_ = view_->ContinueClicked.Add([this] { OnContinue(); });
}

void PasswordChangedPresenter::OnDispose() { view_->ContinueClicked.Remove(token_); }

void PasswordChangedPresenter::Open(const ScreenArgs&) { view_->Show(); }

void PasswordChangedPresenter::Close() { view_->HideScreenView(); }

void PasswordChangedPresenter::OnContinue() {
  // The state is read at the click, not when the page opens, so a sign-in finished in between
  // counts.
  if (userState_->GetState().Account.has_value()) {
    Log().Info("The password was changed and the user is signed in; opening the home screen.");
    // The registry is an optional dependency, so the pointer passed here can be null.
    AccountScreens::ResetAndOpen(Navigation(), registry_.get(), AccountScreens::Home);
  } else {
    Log().Info("The password was changed; opening the sign-in screen.");
    AccountScreens::ResetAndOpen(Navigation(), registry_.get(), AccountScreens::SignIn);
  }
}

}  // namespace velmora
