/*
 * Builds the authorize address for the browser sign-in and hands it to the operating system. The
 * PKCE pair is the shared state: the challenge travels in the address, while the verifier stays in
 * the object and is not part of it. Opening the page makes a pair if there is none, so preparing
 * one beforehand is optional.
 */
#include "backend/AppLinkAuthorizeLauncher.h"

#include <utility>

#include "app/logging/ILogService.h"
#include "backend/BackendAddresses.h"
#include "backend/BackendRoutes.h"
#include "backend/PkceChallenge.h"
#include "engine/web/IOperatingSystem.h"
#include "engine/web/Url.h"

namespace velmora {

// Until this has run both pointers are null, which is why the other methods test them before use.
void AppLinkAuthorizeLauncher::Construct(std::shared_ptr<ILogService> log,
                                         std::shared_ptr<engine::IOperatingSystem> os) {
  log_ = std::move(log);
  os_ = std::move(os);
}

std::string AppLinkAuthorizeLauncher::CreateCodeVerifier() { return PkceChallenge::CreateCodeVerifier(); }

std::string AppLinkAuthorizeLauncher::CreateCodeChallenge(std::string_view verifier) {
  return PkceChallenge::CreateCodeChallenge(verifier);
}

std::string AppLinkAuthorizeLauncher::Base64UrlEncode(engine::crypto::ByteView bytes) {
  return PkceChallenge::Base64UrlEncode(bytes);
}

std::string AppLinkAuthorizeLauncher::ToBase64(engine::crypto::ByteView bytes) {
  return PkceChallenge::ToBase64(bytes);
}

void AppLinkAuthorizeLauncher::PreparePkcePair() {
  // The challenge is computed from the verifier just stored, so the two must be replaced together
  // and in this order.
  codeVerifier_ = CreateCodeVerifier();
  codeChallenge_ = CreateCodeChallenge(codeVerifier_);
  if (log_) log_->Debug("A PKCE pair was prepared for the application-link sign-in");
}

std::string AppLinkAuthorizeLauncher::BuildAppLink() {
  const std::string source = "{" + std::string(kClientId) + "}";
  return std::string(kAppLinkScheme) + "://" + std::string(kAppLinkHost) + std::string(kAppLinkPath) +
         ToBase64(engine::crypto::AsBytes(source));
}

// Uses the challenge as it is now; called before a pair exists, it yields an empty challenge
// parameter. The redirect link is escaped because it has its own "?" and "=", which would
// otherwise mix with the outer query.
std::string AppLinkAuthorizeLauncher::BuildAuthorizeUrl() const {
  namespace oauth = routes::oauth;
  // The challenge is URL-safe and goes in as it stands.
  return BackendAddresses::FromPreferences().AuthorizeUrl + "?" + std::string(oauth::kCodeChallenge) + "=" + codeChallenge_ + "&" +
         std::string(oauth::kCodeChallengeMethod) + "=" + std::string(PkceChallenge::kMethod) + "&" +
         std::string(oauth::kRedirectUri) + "=" + engine::url::EscapeUrl(BuildAppLink()) + "&" +
         std::string(oauth::kPrompt) + "=3&" + std::string(oauth::kResponseType) + "=code&" +
         std::string(oauth::kClientId) + "=" + std::string(kClientId);
}

bool AppLinkAuthorizeLauncher::OpenAppLinkAuthorizePage() {
  if (BackendAddresses::FromPreferences().AuthorizeUrl.empty()) {
    if (log_) log_->Warning("The browser sign-in is not configured: no sign-in page is set");
    return false;
  }
  // An existing pair is reused, so the verifier a caller has already read still matches the
  // challenge in the address.
  if (codeChallenge_.empty()) PreparePkcePair();
  const auto url = BuildAuthorizeUrl();
  if (log_) log_->Debug("Opening the application-link authorize page");
  // Without an operating system object the answer is false, the same as for a browser that did not
  // open.
  return os_ && os_->OpenUrl(url);
}

}  // namespace velmora
