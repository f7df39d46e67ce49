/*
 * Turns the sign-in view's events into calls on the account facade, and the facade's answers into
 * navigation or an error text. The constructor subscribes the handlers and OnDispose removes them,
 * so the view never calls a disposed presenter through them. The three sign-in coroutines share
 * one shape: go home if an account is already present, hold a waiting indicator, await the facade,
 * then route onwards or report the failure. Both browser flows share wait_, which also tells them
 * whether a failure was really a cancellation. Texts pass through LocalizeIn, which falls back to
 * the English constants.
 */
#include "account/SignInPresenter.h"

#include <array>

#include "account/AccountScreens.h"
#include "account/AccountTexts.h"
#include "backend/BackendRoutes.h"
#include "engine/core/Application.h"
#include "engine/core/Text.h"

namespace velmora {
namespace {

// A fallback is shown when localization is absent or has no usable text for the key. The
// credentials and unconfirmed fallbacks have no key here, because FailureText takes theirs from
// routes::keywords.
constexpr std::string_view kGenericKey = "account.signin.failed";
constexpr std::string_view kGenericFallback = "Could not sign in. Please try again.";
constexpr std::string_view kCredentialsFallback = "Incorrect e-mail or password.";
constexpr std::string_view kUnconfirmedFallback = "Your e-mail address is not confirmed yet.";
constexpr std::string_view kNoConnectionKey = "account.error.no_connection";
constexpr std::string_view kNoConnectionFallback = "No internet connection.";
constexpr std::string_view kTimeoutKey = "account.error.timeout";
constexpr std::string_view kTimeoutFallback = "The server takes too long to answer. Please try again.";
constexpr std::string_view kConnectionKey = "account.error.connection";
constexpr std::string_view kConnectionFallback = "Could not reach the server. Please check your connection.";
constexpr std::string_view kBrowserFailedKey = "account.signin.browser_failed";
constexpr std::string_view kBrowserFailedFallback = "Browser sign-in did not complete. You can create an account here.";
constexpr std::string_view kPkceFailedKey = "account.signin.pkce_failed";
constexpr std::string_view kPkceFailedFallback = "Browser sign-in did not complete. Please try again.";

// Keywords of a failure's message: the first two mean a time-out, the others
// a connection problem.
constexpr std::array<std::string_view, 2> kTimeoutWords = {"timeout", "timed out"};
// Entries must stay in lower case, because ExceptionText lower-cases the message before searching;
// an entry "SSL" would never match.
constexpr std::array<std::string_view, 5> kConnectionWords = {"connection", "network", "ssl", "certificate",
                                                              "resolve"};

// Used for the log only. The return after the switch covers a number outside the enumerators,
// which an enum with a fixed underlying type can hold.
std::string_view FailureName(SignInFailureKind kind) {
  switch (kind) {
    case SignInFailureKind::None: return "None";
    case SignInFailureKind::Failed: return "Failed";
    case SignInFailureKind::ErrorCodeA: return "ErrorCodeA";
    case SignInFailureKind::ErrorCodeB: return "ErrorCodeB";
    case SignInFailureKind::Exception: return "Exception";
    case SignInFailureKind::Unreachable: return "Unreachable";
  }
  return "Unknown";
}

// A plain substring search, so a word also matches inside a longer one: "resolve" is found in
// "unresolved host".
template <std::size_t N>
bool ContainsAny(std::string_view text, const std::array<std::string_view, N>& words) {
  for (auto word : words) {
    if (text.find(word) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

// Localization, stories and registry are optional dependencies and may be null, so their users
// check them or pass on a raw pointer. The handlers capture a bare this, which is why each token
// is kept for OnDispose.
SignInPresenter::SignInPresenter(std::shared_ptr<INavigationService> navigation, std::shared_ptr<SignInView> view,
                                 std::shared_ptr<IAccountFacade> account, std::shared_ptr<IUserStateService> userState,
                                 std::shared_ptr<ILocalizationService> localization,
                                 std::shared_ptr<ILoadingOverlay> overlay, std::shared_ptr<ISupportService> support,
                                 std::shared_ptr<ILogService> log, std::shared_ptr<IStoriesGate> stories,
                                 std::shared_ptr<ScreenRegistry> registry, std::shared_ptr<ILoopbackSignIn> loopback,
                                 std::shared_ptr<IPkceSignIn> pkce)
    : ScreenPresenter(std::move(navigation), std::move(log)),
      view_(std::move(view)),
      account_(std::move(account)),
      userState_(std::move(userState)),
      localization_(std::move(localization)),
      overlay_(std::move(overlay)),
      support_(std::move(support)),
      stories_(std::move(stories)),
      registry_(std::move(registry)),
      wait_(std::move(loopback), std::move(pkce)) {
  auto& v = *view_;
  // An event handler cannot await, so the sign-in tasks are detached with Forget; each coroutine
  // therefore deals with its own errors and keeps the presenter alive itself.
  tokens_[0] = v.BrowserSignInClicked.Add([this] { OnBrowserSignIn().Forget(); });
  tokens_[1] = v.PkceSignInClicked.Add([this] { OnPkceSignIn().Forget(); });
  tokens_[2] = v.EmailSignInSubmitted.Add(
      [this](const std::string& email, const std::string& password) { OnEmailSignIn(email, password).Forget(); });
  tokens_[3] = v.ForgotPasswordClicked.Add([this] { Navigation().OpenByName(AccountScreens::CodeConfirm); });
  tokens_[4] = v.RegisterClicked.Add([this] { Navigation().OpenByName(AccountScreens::Registration); });
  // With nothing to go back to (the sign-in opened alone), back is the home screen.
  tokens_[5] = v.BackClicked.Add([this] { Navigation().CanGoBack() ? Navigation().NavigateBack() : OpenHome(); });
  tokens_[6] = v.SupportClicked.Add([this] { support_->SendSupportReport(); });
  tokens_[7] = v.BrowserWaitCancelled.Add([this] { wait_.Cancel(); });
}

// Each index must name the same event as in the constructor; a handler added there needs its own
// slot in tokens_ and its removal here.
void SignInPresenter::OnDispose() {
  auto& v = *view_;
  v.BrowserSignInClicked.Remove(tokens_[0]);
  v.PkceSignInClicked.Remove(tokens_[1]);
  v.EmailSignInSubmitted.Remove(tokens_[2]);
  v.ForgotPasswordClicked.Remove(tokens_[3]);
  v.RegisterClicked.Remove(tokens_[4]);
  v.BackClicked.Remove(tokens_[5]);
  v.SupportClicked.Remove(tokens_[6]);
  v.BrowserWaitCancelled.Remove(tokens_[7]);
  // A browser sign-in still waiting ends with the screen.
  wait_.Cancel();
}

void SignInPresenter::Open(const ScreenArgs&) {
  // A signed-in user never sees the form: the view is hidden before the home screen replaces it.
  if (AlreadySignedIn()) {
    view_->HideScreenView();
    OpenHome();
    return;
  }
  view_->Show();
  // One flag drives both buttons with opposite values, so exactly one browser sign-in is offered.
  // It is read again at each opening.
  const bool pkce = BrowserSignInWait::OffersPkce();
  view_->SetBrowserButtonVisible(!pkce);
  view_->SetPkceButtonVisible(pkce);
}

void SignInPresenter::Close() { view_->HideScreenView(); }

// Reads the state afresh at each call, since an account may appear while the form is open; each
// sign-in handler asks again before it starts.
bool SignInPresenter::AlreadySignedIn() const { return userState_->GetState().Account.has_value(); }

void SignInPresenter::OpenHome() { AccountScreens::ResetAndOpen(Navigation(), registry_.get(), AccountScreens::Home); }

std::string SignInPresenter::LocalizeIn(std::string_view table, std::string_view key,
                                        std::string_view fallback) const {
  if (!localization_) return std::string(fallback);
  std::string text = localization_->GetText(key, table);
  // A service that answers with the key itself has no translation, so the user gets the fallback
  // and not a raw "account.error.timeout".
  if (engine::text::IsBlank(text) || text == key) return std::string(fallback);
  return text;
}

std::string SignInPresenter::Localize(std::string_view key, std::string_view fallback) const {
  return LocalizeIn(AccountTexts::kTable, key, fallback);
}

std::string SignInPresenter::FailureText(SignInFailureKind kind) const {
  // The refused-sign-in texts are the backend error notifier's own.
  switch (kind) {
    // Only the server's refusal of the credentials says they are wrong.
    case SignInFailureKind::ErrorCodeB:
      return LocalizeIn(routes::keywords::kTextTable, routes::keywords::kInvalidCredentialsKey, kCredentialsFallback);
    case SignInFailureKind::Unreachable:
      return Localize(kConnectionKey, kConnectionFallback);
    case SignInFailureKind::ErrorCodeA:
      return LocalizeIn(routes::keywords::kTextTable, routes::keywords::kEmailNotConfirmedKey, kUnconfirmedFallback);
    // Failed, Exception and None land here: they give no reason that could be told to the user.
    default:
      return Localize(kGenericKey, kGenericFallback);
  }
}

// The order of the tests decides the text. An offline device is reported as such whatever the
// exception says. Time-out words come before connection words, so "Connection timed out", which
// contains both kinds, gives the time-out text.
std::string SignInPresenter::ExceptionText(const std::exception& exception) const {
  if (engine::Application::InternetReachability() == engine::NetworkReachability::NotReachable) {
    return Localize(kNoConnectionKey, kNoConnectionFallback);
  }
  const std::string message = engine::text::ToLower(exception.what());
  if (ContainsAny(message, kTimeoutWords)) return Localize(kTimeoutKey, kTimeoutFallback);
  if (ContainsAny(message, kConnectionWords)) return Localize(kConnectionKey, kConnectionFallback);
  return Localize(kGenericKey, kGenericFallback);
}

// The raw exception text goes to the log only; the user sees the localized text chosen for it.
void SignInPresenter::ShowException(const std::exception& exception) {
  Log().Error(std::string("Sign-in failed: ") + exception.what());
  view_->ShowError(ExceptionText(exception));
}

// The strings are taken by value because the event passes references, while the coroutine still
// needs the text after it has suspended.
engine::Task<void> SignInPresenter::OnEmailSignIn(std::string email, std::string password) {
  // Keeps the presenter alive across the awaits, since the detached task may outlast the screen.
  auto self = engine::KeepAlive(this);
  email = engine::text::Trim(email);
  if (AlreadySignedIn()) {
    OpenHome();
    co_return;
  }
  // Held until the coroutine ends, so it spans both the request and the routing and is released on
  // a throw too.
  auto busy = overlay_->Acquire(kEmailOverlay);
  try {
    auto result = co_await account_->SignInWithEmailAsync(email, password);
    if (result.Succeeded()) {
      co_await RouteAfterSignIn();
    } else {
      view_->ShowError(FailureText(result.Failure()));
    }
  } catch (const engine::OperationCanceledException&) {
    // Must stand before the general handler, so that a cancellation travels on and is not shown as
    // a failed sign-in.
    throw;
  } catch (const std::exception& e) {
    ShowException(e);
  }
}

engine::Task<void> SignInPresenter::OnBrowserSignIn() {
  auto self = engine::KeepAlive(this);
  if (AlreadySignedIn()) {
    OpenHome();
    co_return;
  }
  auto hold = wait_.Start(*view_, BrowserSignInWait::Kind::Loopback);
  // An empty hold means the wait did not start, so the facade must not be called.
  if (!hold) co_return;
  try {
    auto result = co_await account_->SignInWithBrowserAsync();
    if (result.Succeeded()) {
      co_await RouteAfterSignIn();
    } else if (!BrowserCancelled()) {
      // Reached only for a real failure: after a cancel or a disposal the branch is skipped, so no
      // error appears and no screen opens. Otherwise the user is sent to registration, as the
      // fallback text says.
      view_->ShowError(Localize(kBrowserFailedKey, kBrowserFailedFallback));
      Navigation().OpenByName(AccountScreens::Registration);
    }
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    ShowException(e);
  }
}

engine::Task<void> SignInPresenter::OnPkceSignIn() {
  auto self = engine::KeepAlive(this);
  if (AlreadySignedIn()) {
    Log().Info("Already signed in; opening the home screen.");
    OpenHome();
    co_return;
  }
  auto hold = wait_.Start(*view_, BrowserSignInWait::Kind::Pkce);
  if (!hold) co_return;
  try {
    auto result = co_await account_->SignInWithPkceAsync();
    if (result.Succeeded()) {
      Log().Info("Browser sign-in with a checked state succeeded.");
      co_await RouteAfterSignIn();
    } else if (BrowserCancelled()) {
      Log().Info("The browser sign-in with a checked state was cancelled.");
    } else {
      // The kind of failure is recorded only in the log; the user gets one text for all kinds and,
      // unlike after the loopback sign-in, stays on this screen.
      Log().Warning(std::string("Browser sign-in with a checked state failed: ") +
                    std::string(FailureName(result.Failure())));
      view_->ShowError(Localize(kPkceFailedKey, kPkceFailedFallback));
    }
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    ShowException(e);
  }
}

// Home opens first so that the stories lie on top of it. Without a stories gate the home screen is
// the end of the route.
engine::Task<void> SignInPresenter::RouteAfterSignIn() {
  OpenHome();
  if (stories_ && stories_->HasUnseenStories()) Navigation().OpenByName(AccountScreens::Stories);
  co_return;
}

}  // namespace velmora
