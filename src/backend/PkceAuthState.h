#pragma once

#include <memory>
#include <string>

namespace velmora {

// What a state-checked browser sign-in delivered: either a credential from an
// outside authentication session (with an optional extra value), or an
// authorization code with the redirect address it was issued for and the
// PKCE verifier of its challenge. Empty() carries nothing.
class PkceAuthState {
 public:
  PkceAuthState() = default;
  PkceAuthState(std::string credential, std::string credentialExtra);
  PkceAuthState(std::string credential, std::string credentialExtra, std::string code, std::string redirectUri,
                std::string codeVerifier = {});

  static PkceAuthState FromRedirect(std::string code, std::string redirectUri, std::string codeVerifier = {});
  static const PkceAuthState& Empty();

  const std::string& Credential() const { return credential_; }
  const std::string& CredentialExtra() const { return credentialExtra_; }
  const std::string& Code() const { return code_; }
  const std::string& RedirectUri() const { return redirectUri_; }
  const std::string& CodeVerifier() const { return codeVerifier_; }

  // The credential is not blank.
  bool HasCredential() const;
  // The code is not blank.
  bool HasRedirectCode() const;

  bool operator==(const PkceAuthState&) const = default;

 private:
  std::string credential_;
  std::string credentialExtra_;
  std::string code_;
  std::string redirectUri_;
  std::string codeVerifier_;
};

}  // namespace velmora
