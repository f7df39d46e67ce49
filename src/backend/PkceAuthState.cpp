#include "backend/PkceAuthState.h"

#include <utility>

#include "engine/core/Text.h"

namespace velmora {

PkceAuthState::PkceAuthState(std::string credential, std::string credentialExtra)
    : credential_(std::move(credential)), credentialExtra_(std::move(credentialExtra)) {}

PkceAuthState::PkceAuthState(std::string credential, std::string credentialExtra, std::string code,
                             std::string redirectUri, std::string codeVerifier)
    : credential_(std::move(credential)),
      credentialExtra_(std::move(credentialExtra)),
      code_(std::move(code)),
      redirectUri_(std::move(redirectUri)),
      codeVerifier_(std::move(codeVerifier)) {}

PkceAuthState PkceAuthState::FromRedirect(std::string code, std::string redirectUri, std::string codeVerifier) {
  return PkceAuthState({}, {}, std::move(code), std::move(redirectUri), std::move(codeVerifier));
}

const PkceAuthState& PkceAuthState::Empty() {
  static const PkceAuthState empty;
  return empty;
}

bool PkceAuthState::HasCredential() const { return !engine::text::IsBlank(credential_); }

bool PkceAuthState::HasRedirectCode() const { return !engine::text::IsBlank(code_); }

}  // namespace velmora
