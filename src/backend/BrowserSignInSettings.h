#pragma once

#include <string>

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
};

}  // namespace velmora
