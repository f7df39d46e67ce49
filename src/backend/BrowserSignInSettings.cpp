#include "backend/BrowserSignInSettings.h"

#include "backend/BackendRoutes.h"

namespace velmora {

BrowserSignInSettings BrowserSignInSettings::ForBackend(std::string_view baseUrl) {
  BrowserSignInSettings settings;
  for (std::string_view local : {"http://127.0.0.1:", "http://localhost:", "http://[::1]:"}) {
    if (baseUrl.starts_with(local)) {
      std::string base(baseUrl);
      while (!base.empty() && base.back() == '/') base.pop_back();
      settings.authorizeUrl = base + std::string(routes::kAuthorizePath);
      break;
    }
  }
  return settings;
}

}  // namespace velmora
