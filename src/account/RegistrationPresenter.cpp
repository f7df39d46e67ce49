#include "account/RegistrationPresenter.h"

#include "account/AccountScreens.h"
#include "engine/core/OperationCanceledException.h"

namespace velmora {
namespace {

constexpr std::string_view kRegisteringKey = "forms.register.busy";
constexpr std::string_view kExistsKey = "forms.register.exists";
constexpr std::string_view kExistsFallback = "An account with this e-mail already exists. Please sign in.";
constexpr std::string_view kFailedKey = "forms.register.failed";
constexpr std::string_view kFailedFallback = "The code could not be sent. Please try again.";

}  // namespace

RegistrationPresenter::RegistrationPresenter(std::shared_ptr<INavigationService> navigation,
                                             std::shared_ptr<RegistrationView> view,
                                             std::shared_ptr<IRegistrationService> registration,
                                             std::shared_ptr<IUserStateService> userState,
                                             std::shared_ptr<ILoadingOverlay> overlay, std::shared_ptr<ILogService> log,
                                             std::shared_ptr<ScreenRegistry> registry)
    : ScreenPresenter(std::move(navigation), std::move(log)),
      view_(std::move(view)),
      registration_(std::move(registration)),
      userState_(std::move(userState)),
      overlay_(std::move(overlay)),
      registry_(std::move(registry)) {
  tokens_[0] = view_->SignUpRequested.Add([this](const std::string& n, const std::string& e, const std::string& p) {
    RunSafeAsync([this, n, e, p] { return OnSignUpAsync(n, e, p); }, "OnSignUpAsync").Forget();
  });
  tokens_[1] = view_->SignInInsteadRequested.Add([this] { Navigation().OpenByName(AccountScreens::SignIn); });
  // With nothing to go back to (the registration opened alone), back is the home screen.
  tokens_[2] = view_->BackRequested.Add([this] {
    if (Navigation().CanGoBack()) {
      Navigation().NavigateBack();
    } else {
      AccountScreens::ResetAndOpen(Navigation(), registry_.get(), AccountScreens::Home);
    }
  });
}

void RegistrationPresenter::OnDispose() {
  view_->SignUpRequested.Remove(tokens_[0]);
  view_->SignInInsteadRequested.Remove(tokens_[1]);
  view_->BackRequested.Remove(tokens_[2]);
}

void RegistrationPresenter::Open(const ScreenArgs&) { view_->Show(); }
void RegistrationPresenter::Close() { view_->HideScreenView(); }

engine::Task<void> RegistrationPresenter::OnSignUpAsync(std::string name, std::string email, std::string password) {
  auto hold = overlay_->Acquire(view_->ResolveText(kRegisteringKey, "Creating the account…"));
  if (userState_->GetState().Account.has_value()) {
    AccountScreens::ResetAndOpen(Navigation(), registry_.get(), AccountScreens::Home);
    co_return;
  }
  try {
    const auto result = co_await registration_->StartRegistrationAsync(std::move(name), std::move(email),
                                                                       std::move(password));
    if (result.Succeeded) {
      Navigation().OpenByName(kCodeScreen);
    } else if (result.FailureKind == 1) {
      Log().Info("The e-mail already has an account.");
      view_->ShowError(view_->ResolveText(kExistsKey, kExistsFallback));
    } else {
      view_->ShowError(view_->ResolveText(kFailedKey, kFailedFallback));
    }
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    Log().Error(std::string("The registration could not be started: ") + e.what());
    view_->ShowError(view_->ResolveText(kFailedKey, kFailedFallback));
  }
}

}  // namespace velmora
