#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "backend/BrowserSignInSettings.h"
#include "backend/IPkceSignIn.h"
#include "engine/core/Container.h"

namespace engine {
class IOperatingSystem;
}

namespace velmora {

class ILogService;
class LoopbackRedirectListener;

// The state-checked browser sign-in (see IPkceSignIn), and the wait on an
// outside authentication session that reports through callbacks.
class PkceSignIn : public IPkceSignIn, public std::enable_shared_from_this<PkceSignIn> {
 public:
  using Deps = engine::Inject<ILogService, engine::IOperatingSystem>;

  // How long, and how often, WaitForExternalResultAsync looks at the session.
  static constexpr int kExternalTimeoutMilliseconds = 75'000;
  static constexpr int kExternalPollMilliseconds = 100;
  static constexpr std::size_t kMaxLoggedErrorLength = 500;

  // Statuses of an outside authentication session.
  enum ExternalStatus : std::int32_t { Idle = 0, Running = 1, Completed = 2, Cancelled = 3, Failed = 4 };

  PkceSignIn(std::shared_ptr<ILogService> log, std::shared_ptr<engine::IOperatingSystem> os,
             BrowserSignInSettings settings = {});

  engine::Task<PkceAuthState> PkceSignInAsync() override;
  void Cancel() override;
  engine::Task<PkceAuthState> RunStateCheckedSignInAsync();

  // 43 characters of the URL-safe alphabet.
  static std::string CreateAuthState();
  std::string BuildPkceAuthorizeUrl(const std::string& redirectUri, const std::string& state,
                                    const std::string& codeChallenge) const;

  // Polls the callbacks every 100 ms of engine time for up to 75 s:
  // Completed with a credential gives (credential, extra); every other end
  // gives Empty(). An exception from a callback fails the task.
  engine::Task<PkceAuthState> WaitForExternalResultAsync(std::function<std::int32_t()> status,
                                                         std::function<std::string()> credential,
                                                         std::function<std::string()> extra,
                                                         std::function<std::string()> error);

  // An outside error text safe to log: a placeholder for a blank one, only
  // its length when it mentions a secret, else at most 500 characters.
  static std::string SanitizeErrorText(std::string_view text);

  LoopbackRedirectListener& Listener() { return *listener_; }

 private:
  std::shared_ptr<ILogService> log_;
  std::shared_ptr<engine::IOperatingSystem> os_;
  BrowserSignInSettings settings_;
  std::shared_ptr<LoopbackRedirectListener> listener_;
};

}  // namespace velmora
