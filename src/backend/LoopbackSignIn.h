#pragma once

#include <memory>
#include <string>

#include "backend/BrowserSignInSettings.h"
#include "backend/ILoopbackSignIn.h"
#include "engine/core/Container.h"

namespace engine {
class IOperatingSystem;
}

namespace velmora {

class ILogService;
class LoopbackRedirectListener;

// The desktop browser sign-in: starts the loopback listener, opens the
// authorize page (with a fresh state and a PKCE challenge) in the user's
// browser, and waits up to 120 s for the redirect carrying that state.
class LoopbackSignIn : public ILoopbackSignIn, public std::enable_shared_from_this<LoopbackSignIn> {
 public:
  using Deps = engine::Inject<ILogService, engine::IOperatingSystem>;

  LoopbackSignIn(std::shared_ptr<ILogService> log, std::shared_ptr<engine::IOperatingSystem> os,
                 BrowserSignInSettings settings = {});

  engine::Task<std::string> LoopbackSignInAsync() override;
  void Cancel() override;
  std::string RedirectUri() const override { return redirectUri_; }
  std::string CodeVerifier() const override { return codeVerifier_; }

  // The browser step itself.
  engine::Task<std::string> RunBrowserSignInAsync();
  // The production redirect address.
  static std::string GetLoopbackRedirectUri();
  std::string BuildLoopbackAuthorizeUrl(const std::string& redirectUri, const std::string& state,
                                        const std::string& codeChallenge) const;
  LoopbackRedirectListener& Listener() { return *listener_; }
  // Opens the authorize page through the settings' opener, else the
  // operating system's; true once the browser took it.
  static engine::Task<bool> OpenBrowserAsync(const BrowserSignInSettings& settings, engine::IOperatingSystem& os,
                                             std::string url);

 private:
  std::shared_ptr<ILogService> log_;
  std::shared_ptr<engine::IOperatingSystem> os_;
  BrowserSignInSettings settings_;
  std::shared_ptr<LoopbackRedirectListener> listener_;
  std::string redirectUri_;
  std::string codeVerifier_;
};

}  // namespace velmora
