#pragma once

#include "backend/PkceAuthState.h"
#include "engine/core/Task.h"

namespace velmora {

// The state-checked browser sign-in: the listener starts first, then the
// authorize page opens with a fresh state and PKCE challenge; only a redirect
// carrying the same state is accepted.
//
//   auto result = co_await signIn->PkceSignInAsync();
//   if (result.HasRedirectCode())
//     co_await api->ExchangeRedirectCodeAsync(result.Code(), result.RedirectUri(), result.CodeVerifier());
//   else if (result.HasCredential())
//     co_await api->ExchangePkceCodeAsync(result.Credential(), result.CredentialExtra());
class IPkceSignIn {
 public:
  virtual ~IPkceSignIn() = default;

  // Never fails; PkceAuthState::Empty() when nothing usable came back.
  virtual engine::Task<PkceAuthState> PkceSignInAsync() = 0;
  // Ends a running wait at once (it gives an empty state) and frees its port.
  virtual void Cancel() {}
};

}  // namespace velmora
