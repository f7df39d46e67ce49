#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Task.h"

namespace velmora {

// Where the browser sign-ins send the user and where the browser comes back.
// The redirect addresses must be http on 127.0.0.1 (port 0 binds a free
// port, which then is the redirect address sent).
struct BrowserSignInSettings {
  // The identity provider's authorize page (BackendAddresses::AuthorizeUrl);
  // unset, the browser sign-ins are not configured and open nothing.
  std::string authorizeUrl;
  std::string clientId = "velmora-desktop";
  std::string loopbackRedirectUri = "http://127.0.0.1:53682/velmora/signin/";
  std::string pkceRedirectUri = "http://127.0.0.1:53683/velmora/authorized/";
  std::string loopbackScope = "openid email profile";
  std::string pkceScope = "openid email";
  // The language the authorize page is asked to speak (sent as ui_locales);
  // none asks for no language.
  std::function<std::string()> uiLanguage;
  // Opens the authorize page and answers, once the desktop has said so,
  // whether the browser took it (the application tells the user when it did
  // not, offering the address to copy); unset, the operating system's
  // opener is asked directly.
  std::function<engine::Task<bool>(std::string url)> openBrowser;

  // The settings for a backend at `baseUrl`: a backend on this machine (the
  // sample backend) serves the authorize page itself; any other backend
  // signs in at the identity provider.
  static BrowserSignInSettings ForBackend(std::string_view baseUrl);
};

}  // namespace velmora
