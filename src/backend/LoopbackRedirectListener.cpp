/*
 * Waits on a local listener for the browser's sign-in redirect and turns its query into an
 * authorization code or an empty string. WaitForCodeAsync and OpenBrowserAndWaitAsync both go
 * through WaitForAuthCodeAsync, which binds the port, stores the bound address in boundPrefix_ and
 * loops until it accepts a request or the time is up. OpenBrowserAndWaitAsync depends on that
 * order: it starts the wait first and reads boundPrefix_ only afterwards. current_ holds the
 * running wait's listener, through which Cancel, IsWaiting and the destructor reach it.
 */
#include "backend/LoopbackRedirectListener.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/logging/ILogService.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/web/LoopbackListener.h"

namespace velmora {
namespace {

// Wording and colour of one answer page. The views point at string literals, and BuildPage inserts
// them without encoding; only the address it shows is encoded.
struct PageTexts {
  std::string_view title;
  std::string_view heading;
  std::string_view message;
  std::string_view colour;
};

constexpr PageTexts kSuccessPage{"Signed in", "You are signed in",
                                 "You can close this window and return to Velmora.", "#2e7d32"};
// The failure title is the logger's error level word.
constexpr PageTexts kFailurePage{"Error", "The sign-in did not complete",
                                 "Close this window, return to Velmora and try again.", "#c62828"};
// The user said no on the provider's page: no error of theirs.
constexpr PageTexts kCancelledPage{"Cancelled", "You cancelled the sign-in",
                                   "You can close this window; Velmora stays signed out.", "#555555"};

// "127.0.0.1:53682" of "http://127.0.0.1:53682/velmora/callback/".
std::string AuthorityOf(std::string_view prefix) {
  auto scheme = prefix.find("://");
  // Without a scheme the whole text is used, since npos + 3 would wrap round to 2. With no slash,
  // query or fragment after it, substr takes npos as the length and returns the rest whole.
  auto rest = scheme == std::string_view::npos ? prefix : prefix.substr(scheme + 3);
  return std::string(rest.substr(0, rest.find_first_of("/?#")));
}

std::string BuildPage(const PageTexts& texts, std::string_view prefix) {
  std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>body{font-family:sans-serif;"
                     "text-align:center;margin-top:15%;color:";
  page += texts.colour;
  page += "}h1{border-bottom:2px solid ";
  page += texts.colour;
  page += "}</style><title>";
  page += texts.title;
  page += "</title></head><body><h1>";
  page += texts.heading;
  page += "</h1><p>";
  page += texts.message;
  page += "</p><p><small>";
  page += engine::text::HtmlEncode(AuthorityOf(prefix));
  page += "</small></p></body></html>";
  return page;
}


}  // namespace

LoopbackRedirectListener::LoopbackRedirectListener(std::shared_ptr<ILogService> log, std::string loopbackRedirectUri)
    : log_(std::move(log)), loopbackRedirectUri_(std::move(loopbackRedirectUri)) {}

LoopbackRedirectListener::~LoopbackRedirectListener() {
  if (current_) current_->Stop();
}

bool LoopbackRedirectListener::IsWaiting() const { return current_ && current_->IsListening(); }

void LoopbackRedirectListener::Cancel() {
  // Stopping is enough: the suspended wait resumes with a status other than Received, returns an
  // empty code, and its CleanUp clears current_.
  if (current_) current_->Stop();
}

engine::Task<std::string> LoopbackRedirectListener::WaitForCodeAsync() {
  return WaitForAuthCodeAsync(loopbackRedirectUri_, {});
}

engine::Task<std::string> LoopbackRedirectListener::OpenBrowserAndWaitAsync(
    std::string prefix, std::string expectedState,
    std::function<engine::Task<bool>(const std::string& redirectUri)> openBrowser) {
  auto self = engine::KeepAlive(this);
  // The wait runs up to its first suspension inside this call. By the next line it has either
  // failed and completed, so no browser is opened, or it is listening and boundPrefix_ holds the
  // real port.
  auto wait = WaitForAuthCodeAsync(std::move(prefix), std::move(expectedState));
  if (!wait.IsCompleted()) {
    auto opened = openBrowser(boundPrefix_);
    // The wait may end (a cancel) while the desktop answers.
    if (!co_await opened && !wait.IsCompleted()) {
      log_->Warning("The browser could not be opened for the sign-in");
      Cancel();
    }
  }
  // Also delivers a code that arrived while openBrowser was still pending, whatever openBrowser
  // then answered.
  co_return co_await wait;
}

std::string LoopbackRedirectListener::BuildSignInResultPage(bool success, std::string_view prefix) {
  return BuildPage(success ? kSuccessPage : kFailurePage, prefix);
}

std::string LoopbackRedirectListener::BuildSignInCancelledPage(std::string_view prefix) {
  return BuildPage(kCancelledPage, prefix);
}

engine::Task<std::string> LoopbackRedirectListener::WaitForAuthCodeAsync(std::string prefix,
                                                                         std::string expectedState) {
  auto self = engine::KeepAlive(this);
  if (engine::text::IsBlank(prefix)) {
    log_->Warning("The sign-in listener has no address");
    co_return std::string();
  }
  if (IsWaiting()) {
    log_->Warning("A sign-in is already waiting for its browser redirect");
    co_return std::string();
  }
  auto listener = std::make_shared<engine::LoopbackListener>();
  current_ = listener;
  // Runs when the wait ends, however it ends.
  struct CleanUp {
    LoopbackRedirectListener* owner;
    std::shared_ptr<engine::LoopbackListener> listener;
    ~CleanUp() {
      listener->Stop();
      // Compared first so that a wait clears only its own listener, not one set by a later wait.
      // `self` is declared earlier and so destroyed later, which keeps owner valid here.
      if (owner->current_ == listener) owner->current_.reset();
    }
  } cleanUp{this, listener};

  if (!listener->Start(prefix)) {
    log_->Warning("The sign-in listener cannot start: " + listener->LastError());
    co_return std::string();
  }
  boundPrefix_ = listener->Prefix();
  log_->Info("Waiting for the browser sign-in on " + boundPrefix_);

  const bool checkState = !expectedState.empty();
  // Fixed once before the loop, so refused redirects do not extend the wait: one refused after 50
  // s leaves 70 s for the next.
  const double deadline = engine::Time::RealtimeSinceStartup() + kTimeoutMilliseconds / 1000.0;
  while (true) {
    const double left = deadline - engine::Time::RealtimeSinceStartup();
    // Rounded up so that a remainder of 0.3 ms still waits 1 ms. A deadline already passed gives a
    // negative value, which becomes 0 and counts as a time-out without another wait.
    const int leftMilliseconds = std::max(0, static_cast<int>(std::ceil(left * 1000.0)));
    auto waited = leftMilliseconds > 0 ? co_await listener->WaitForRequestAsync(leftMilliseconds)
                                       : engine::LoopbackWaitResult{engine::LoopbackWaitStatus::TimedOut, nullptr};
    if (waited.status != engine::LoopbackWaitStatus::Received) {
      log_->Warning(waited.status == engine::LoopbackWaitStatus::TimedOut
                        ? "No browser sign-in arrived within 120 s"
                        : "The sign-in listener stopped before the browser returned");
      co_return std::string();
    }
    auto& request = *waited.request;
    const auto code = request.QueryValue(kCodeParameter).value_or(std::string());
    const auto state = request.QueryValue(kStateParameter);
    const auto error = request.QueryValue(kErrorParameter).value_or(std::string());
    // A missing state fails the check just as a wrong one does.
    const bool stateOk = !checkState || (state && *state == expectedState);

    if (!stateOk) {
      // Not the redirect of this sign-in: refused, and the wait goes on.
      log_->Warning("A sign-in redirect without the expected state was refused");
      request.Respond(BuildSignInResultPage(false, boundPrefix_));
      continue;
    }
    // An error outweighs a code: a redirect carrying both gives an empty result.
    const bool success = error.empty() && !code.empty();
    const bool cancelled = error == kCancelledError;
    if (cancelled) {
      log_->Info("The user cancelled the browser sign-in");
    } else if (!error.empty()) {
      log_->Warning("The identity provider reported a sign-in error");
    } else if (code.empty()) {
      log_->Warning("The sign-in redirect carried no code");
    } else {
      log_->Debug("The sign-in code arrived");
    }
    // The code has been read by now, so a page that fails to send with a standard exception is
    // logged and does not lose the sign-in.
    try {
      request.Respond(cancelled ? BuildSignInCancelledPage(boundPrefix_) : BuildSignInResultPage(success, boundPrefix_));
    } catch (const std::exception& e) {
      log_->Warning(std::string("The sign-in page could not be sent: ") + typeid(e).name());
    }
    co_return success ? code : std::string();
  }
}

}  // namespace velmora
