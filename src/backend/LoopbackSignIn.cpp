/*
 * Builds the authorize address and runs the browser sign-in on top of the redirect listener.
 * RunBrowserSignInAsync makes a new state and verifier, gives the state to the listener's wait,
 * and opens the page from a callback the listener runs once its port is bound. That callback also
 * records the redirect address and the verifier, which the caller needs afterwards to exchange the
 * code.
 */
#include "backend/LoopbackSignIn.h"

#include <utility>

#include "app/logging/ILogService.h"
#include "backend/AuthorizeAddress.h"
#include "backend/BackendRoutes.h"
#include "backend/LoopbackRedirectListener.h"
#include "backend/PkceChallenge.h"
#include "engine/web/IOperatingSystem.h"

namespace velmora {

// The listener is built from log_ because the parameter has been moved from; this relies on log_
// being declared before listener_ in the class.
LoopbackSignIn::LoopbackSignIn(std::shared_ptr<ILogService> log, std::shared_ptr<engine::IOperatingSystem> os,
                               BrowserSignInSettings settings)
    : log_(std::move(log)),
      os_(std::move(os)),
      settings_(std::move(settings)),
      listener_(std::make_shared<LoopbackRedirectListener>(log_)) {}

// Reads the default of a new settings object, so settings given to an instance do not change the
// answer.
std::string LoopbackSignIn::GetLoopbackRedirectUri() { return BrowserSignInSettings{}.loopbackRedirectUri; }

std::string LoopbackSignIn::BuildLoopbackAuthorizeUrl(const std::string& redirectUri, const std::string& state,
                                                      const std::string& codeChallenge) const {
  namespace oauth = routes::oauth;
  auto address = AuthorizeAddress(settings_.authorizeUrl);
  address
      .Add(oauth::kResponseType, "code")
      .Add(oauth::kClientId, settings_.clientId)
      .Add(oauth::kRedirectUri, redirectUri)
      .Add(oauth::kScope, settings_.loopbackScope)
      .Add(oauth::kState, state)
      .Add(oauth::kCodeChallenge, codeChallenge)
      .Add(oauth::kCodeChallengeMethod, PkceChallenge::kMethod);
  // The page speaks the user's language.
  if (auto language = settings_.uiLanguage ? settings_.uiLanguage() : std::string(); !language.empty()) {
    address.Add(oauth::kUiLocales, language);
  }
  return address.Text();
}

// Both references must outlive the returned task, because a coroutine keeps references as
// references, not as copies.
engine::Task<bool> LoopbackSignIn::OpenBrowserAsync(const BrowserSignInSettings& settings, engine::IOperatingSystem& os,
                                                    std::string url) {
  if (settings.openBrowser) co_return co_await settings.openBrowser(std::move(url));
  co_return co_await os.OpenUrlAsync(url);
}

void LoopbackSignIn::Cancel() { listener_->Cancel(); }

engine::Task<std::string> LoopbackSignIn::LoopbackSignInAsync() {
  auto self = engine::KeepAlive(this);
  co_return co_await RunBrowserSignInAsync();
}

engine::Task<std::string> LoopbackSignIn::RunBrowserSignInAsync() {
  auto self = engine::KeepAlive(this);
  if (listener_->IsWaiting()) {
    log_->Warning("A browser sign-in is already waiting");
    co_return std::string();
  }
  if (settings_.authorizeUrl.empty()) {
    log_->Warning("The browser sign-in is not configured: no sign-in page is set");
    co_return std::string();
  }
  // Both values stay in this coroutine's frame until the wait ends, which lets the callback below
  // capture them by reference.
  const auto state = PkceChallenge::CreateState();
  const auto verifier = PkceChallenge::CreateCodeVerifier();
  // The listener listens before the browser is asked to come back to it.
  auto code = co_await listener_->OpenBrowserAndWaitAsync(
      settings_.loopbackRedirectUri, state, [&](std::string redirectUri) -> engine::Task<bool> {
        // Stored before the browser opens, so that they match the page whose redirect is awaited.
        // An attempt that never reaches this callback, such as one whose port is busy, leaves the
        // previous values in place.
        redirectUri_ = redirectUri;
        codeVerifier_ = verifier;
        const bool opened = co_await OpenBrowserAsync(
            settings_, *os_, BuildLoopbackAuthorizeUrl(redirectUri, state, PkceChallenge::CreateCodeChallenge(verifier)));
        if (opened) log_->Info("The browser was opened for the sign-in");
        co_return opened;
      });
  if (code.empty()) {
    log_->Warning("The browser sign-in returned no code");
    co_return std::string();
  }
  co_return code;
}

}  // namespace velmora
