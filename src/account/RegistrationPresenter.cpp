/*
 * Turns the registration view's events into three ways to an account: the form, the loopback
 * browser sign-in and the PKCE one. Each way first sends a signed-in user home. A successful form
 * leads on to the code screen, while a successful browser sign-in resets to the home screen. The
 * two browser ways share wait_, which the view's cancel event or the disposal of the presenter
 * ends. Handlers are attached in the constructor and removed in OnDispose through tokens_, whose
 * indexes must agree in both places.
 */
#include "account/RegistrationPresenter.h"

#include "account/AccountScreens.h"
#include "engine/core/OperationCanceledException.h"
#include "engine/core/Text.h"

namespace velmora {
namespace {

constexpr std::string_view kRegisteringKey = "forms.register.busy";
constexpr std::string_view kExistsKey = "forms.register.exists";
constexpr std::string_view kExistsFallback = "An account with this e-mail already exists. Please sign in.";
constexpr std::string_view kFailedKey = "forms.register.failed";
constexpr std::string_view kFailedFallback = "The code could not be sent. Please try again.";
constexpr std::string_view kBrowserFailedKey = "forms.register.browser_failed";
// Has its own key but shares the fallback below, so without a translation both browser ways show
// the same sentence.
constexpr std::string_view kPkceFailedKey = "forms.register.pkce_failed";
constexpr std::string_view kBrowserFailedFallback = "Browser sign-in did not complete. Please try again.";

}  // namespace

RegistrationPresenter::RegistrationPresenter(std::shared_ptr<INavigationService> navigation,
                                             std::shared_ptr<RegistrationView> view,
                                             std::shared_ptr<IRegistrationService> registration,
                                             std::shared_ptr<IUserStateService> userState,
                                             std::shared_ptr<ILoadingOverlay> overlay, std::shared_ptr<ILogService> log,
                                             std::shared_ptr<ScreenRegistry> registry,
                                             std::shared_ptr<IAccountFacade> account,
                                             std::shared_ptr<ISupportService> support,
                                             std::shared_ptr<ILoopbackSignIn> loopback,
                                             std::shared_ptr<IPkceSignIn> pkce)
    : ScreenPresenter(std::move(navigation), std::move(log)),
      view_(std::move(view)),
      registration_(std::move(registration)),
      userState_(std::move(userState)),
      overlay_(std::move(overlay)),
      registry_(std::move(registry)),
      account_(std::move(account)),
      support_(std::move(support)),
      wait_(std::move(loopback), std::move(pkce)) {
  // The inner lambda copies the three strings, since the references may end with the event call
  // while the task is still running.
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
  tokens_[3] = view_->BrowserSignInRequested.Add(
      [this] { RunSafeAsync([this] { return OnBrowserSignInAsync(); }, "OnBrowserSignInAsync").Forget(); });
  tokens_[4] = view_->PkceSignInRequested.Add(
      [this] { RunSafeAsync([this] { return OnPkceSignInAsync(); }, "OnPkceSignInAsync").Forget(); });
  // The support service may be null; the click then does nothing.
  tokens_[5] = view_->SupportRequested.Add([this] {
    if (support_) support_->OpenSupportPage();
  });
  tokens_[6] = view_->BrowserWaitCancelled.Add([this] { wait_.Cancel(); });
}

// The handlers hold a bare this, so they have to be gone before the presenter is. Each token goes
// back to the event that issued it; a new subscription needs its own index and a matching line
// here.
void RegistrationPresenter::OnDispose() {
  view_->SignUpRequested.Remove(tokens_[0]);
  view_->SignInInsteadRequested.Remove(tokens_[1]);
  view_->BackRequested.Remove(tokens_[2]);
  view_->BrowserSignInRequested.Remove(tokens_[3]);
  view_->PkceSignInRequested.Remove(tokens_[4]);
  view_->SupportRequested.Remove(tokens_[5]);
  view_->BrowserWaitCancelled.Remove(tokens_[6]);
  // A browser sign-in still waiting ends with the screen.
  wait_.Cancel();
}

void RegistrationPresenter::Open(const ScreenArgs&) {
  view_->Show();
  // Exactly one browser sign-in: the state-checked one in the home region.
  const bool pkce = BrowserSignInWait::OffersPkce();
  // The two flags are opposites, so there is no state with both buttons or with neither.
  view_->SetBrowserButtonVisible(!pkce);
  view_->SetPkceButtonVisible(pkce);
}

void RegistrationPresenter::Close() { view_->HideScreenView(); }

// Read from the user state at each call, so a sign-in completed elsewhere is noticed at the next
// attempt.
bool RegistrationPresenter::SignedIn() const { return userState_->GetState().Account.has_value(); }

void RegistrationPresenter::FinishRegistration() {
  AccountScreens::ResetAndOpen(Navigation(), registry_.get(), AccountScreens::Home);
}

// The overlay hold is a local, so it lasts across the wait and is released at whichever exit the
// coroutine takes, a thrown exception included.
engine::Task<void> RegistrationPresenter::OnSignUpAsync(std::string name, std::string email, std::string password) {
  auto hold = overlay_->Acquire(view_->ResolveText(kRegisteringKey, "Creating the account…"));
  if (SignedIn()) {
    FinishRegistration();
    co_return;
  }
  // The name and the password go out as typed, as blanks may be part of them. Both are moved into
  // the call and can't be used after it.
  try {
    // An address typed or pasted with blanks round it is sent without them.
    const auto result = co_await registration_->StartRegistrationAsync(std::move(name), engine::text::Trim(email),
                                                                       std::move(password));
    if (result.Succeeded) {
      Navigation().OpenByName(kCodeScreen);
    } else if (result.FailureKind == 1) {
      // An expected outcome, so it is logged as information, and the text points the user to
      // signing in instead.
      Log().Info("The e-mail already has an account.");
      view_->ShowError(view_->ResolveText(kExistsKey, kExistsFallback));
    } else {
      view_->ShowError(view_->ResolveText(kFailedKey, kFailedFallback));
    }
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    // Cancellation was rethrown by the handler above, which has to stay first: if it came later, a
    // cancelled task could be reported as a failed registration.
    Log().Error(std::string("The registration could not be started: ") + e.what());
    view_->ShowError(view_->ResolveText(kFailedKey, kFailedFallback));
  }
}

engine::Task<void> RegistrationPresenter::OnBrowserSignInAsync() {
  // The browser wait can outlast the screen. This reference keeps the presenter in memory until
  // the coroutine ends, so the members used after the wait still exist.
  auto self = engine::KeepAlive(this);
  if (SignedIn()) {
    FinishRegistration();
    co_return;
  }
  if (BrowserSignInWait::OffersPkce()) {
    // Not this region's sign-in: it should not have been offered.
    view_->SetBrowserButtonVisible(false);
    co_return;
  }
  // Without an account facade there is nothing to call, so leave before the wait starts.
  if (!account_) co_return;
  // An empty hold means that no wait was started, and the attempt ends without a message.
  // Otherwise the hold must live until the sign-in returns.
  auto hold = wait_.Start(*view_, BrowserSignInWait::Kind::Loopback);
  if (!hold) co_return;
  try {
    const auto result = co_await account_->SignInWithBrowserAsync();
    // Success is tested first, so it leads home even if the wait was cancelled meanwhile. A
    // failure is shown unless the user cancelled or the screen is gone: after a cancel,
    // Cancelled() is true and no error appears.
    if (result.Succeeded()) {
      FinishRegistration();
    } else if (!wait_.Cancelled() && !IsDisposed()) {
      view_->ShowError(view_->ResolveText(kBrowserFailedKey, kBrowserFailedFallback));
    }
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    Log().Error(std::string("The browser sign-in failed: ") + e.what());
    view_->ShowError(view_->ResolveText(kBrowserFailedKey, kBrowserFailedFallback));
  }
}

// Follows the same steps as the loopback sign-in with the region test reversed, and logs its
// decisions on the way.
engine::Task<void> RegistrationPresenter::OnPkceSignInAsync() {
  auto self = engine::KeepAlive(this);
  // Asked once, so the logged region and the one acted on below can't differ.
  const bool home = BrowserSignInWait::OffersPkce();
  Log().Info(std::string("State-checked browser sign-in asked for; signed in: ") + (SignedIn() ? "yes" : "no") +
             ", home region: " + (home ? "yes" : "no"));
  if (SignedIn()) {
    Log().Info("Already signed in; opening the home screen.");
    FinishRegistration();
    co_return;
  }
  if (!home) {
    Log().Warning("The state-checked browser sign-in is not offered outside the home region.");
    // Hides the button that led here, so the same refused attempt isn't offered again.
    view_->SetPkceButtonVisible(false);
    co_return;
  }
  if (!account_) co_return;
  auto hold = wait_.Start(*view_, BrowserSignInWait::Kind::Pkce);
  if (!hold) co_return;
  try {
    const auto result = co_await account_->SignInWithPkceAsync();
    if (result.Succeeded()) {
      Log().Info("The state-checked browser sign-in succeeded.");
      FinishRegistration();
    } else if (!wait_.Cancelled() && !IsDisposed()) {
      // The log gets the failure kind as the number of its enum value; the user sees one general
      // text for every kind.
      Log().Warning("The state-checked browser sign-in failed: kind " +
                    std::to_string(static_cast<int>(result.Failure())));
      view_->ShowError(view_->ResolveText(kPkceFailedKey, kBrowserFailedFallback));
    }
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    // The exception's text goes to the log, not to the screen.
    Log().Error(std::string("The state-checked browser sign-in failed: ") + e.what());
    view_->ShowError(view_->ResolveText(kPkceFailedKey, kBrowserFailedFallback));
  }
}

}  // namespace velmora
