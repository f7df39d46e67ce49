#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "backend/BrowserSignInSettings.h"
#include "engine/core/Task.h"

namespace engine {
class LoopbackListener;
}

namespace velmora {

class ILogService;

// Receives the browser's redirect back into the application after a sign-in
// with the identity provider: a listener on 127.0.0.1 reads the code from the
// redirect's query, answers the browser with a short page, and hands the code
// to the caller. One wait at a time per object.
//
// With an expected state, a redirect whose state differs (or is missing) is
// answered with the failure page and the wait goes on, within the same 120 s,
// for the real redirect: another program on the machine cannot end a
// sign-in by calling the address first. Nor can it hold the listener up: a
// connection that never finishes its request is cut off by the engine
// listener's limits (engine::LoopbackLimits), and the real redirect served.
class LoopbackRedirectListener : public std::enable_shared_from_this<LoopbackRedirectListener> {
 public:
  static constexpr int kTimeoutMilliseconds = 120'000;
  static constexpr std::string_view kCodeParameter = "code";
  static constexpr std::string_view kStateParameter = "state";
  static constexpr std::string_view kErrorParameter = "error";
  // The error of a redirect whose sign-in the user cancelled.
  static constexpr std::string_view kCancelledError = "access_denied";

  // `loopbackRedirectUri`: the address WaitForCodeAsync listens on.
  explicit LoopbackRedirectListener(std::shared_ptr<ILogService> log,
                                    std::string loopbackRedirectUri = BrowserSignInSettings{}.loopbackRedirectUri);
  ~LoopbackRedirectListener();

  // The authorization code; empty for a blank prefix, a wait already running
  // on this object, a listener that cannot start (a busy port), a time-out,
  // an error parameter or a missing code. An empty expected state switches
  // the state check off. The listener is listening when this returns its
  // (pending) task, so the caller may then open the browser.
  engine::Task<std::string> WaitForAuthCodeAsync(std::string prefix, std::string expectedState);

  // WaitForAuthCodeAsync on the loopback redirect address, with the state
  // check off.
  engine::Task<std::string> WaitForCodeAsync();

  // WaitForAuthCodeAsync, sending the browser once the listener listens:
  // `openBrowser` gets the bound prefix (the redirect address to send) and
  // answers whether the browser opened; when it did not, the wait ends at
  // once and the port is freed.
  engine::Task<std::string> OpenBrowserAndWaitAsync(
      std::string prefix, std::string expectedState,
      std::function<engine::Task<bool>(const std::string& redirectUri)> openBrowser);

  // Whether a wait is running.
  bool IsWaiting() const;
  // Ends the running wait (it gives an empty code) and frees the port.
  void Cancel();
  // The running (or last) wait's prefix with its bound port ("http://127.0.0.1:0/x/" binds a free port).
  const std::string& BoundPrefix() const { return boundPrefix_; }

  // The page the browser is answered with; shows the prefix's host and port.
  static std::string BuildSignInResultPage(bool success, std::string_view prefix);
  // The page of a sign-in the user cancelled on the provider's page.
  static std::string BuildSignInCancelledPage(std::string_view prefix);

 private:
  std::shared_ptr<ILogService> log_;
  std::string loopbackRedirectUri_;
  std::shared_ptr<engine::LoopbackListener> current_;
  std::string boundPrefix_;
};

}  // namespace velmora
