#pragma once

#include <string>

#include "engine/core/Task.h"

namespace velmora {

// The browser sign-in over the loopback redirect: opens the identity
// provider's authorize page in the user's browser and waits (up to 120 s) for
// the redirect back to the local listener.
//
//   auto code = co_await signIn->LoopbackSignInAsync();
//   if (!code.empty())
//     co_await api->ExchangeLoopbackCodeAsync(code, signIn->RedirectUri(), signIn->CodeVerifier());
class ILoopbackSignIn {
 public:
  virtual ~ILoopbackSignIn() = default;

  // The authorization code; empty when the sign-in failed, timed out, or the
  // redirect did not carry the state sent.
  virtual engine::Task<std::string> LoopbackSignInAsync() = 0;
  // The redirect address the last authorize page carried (the exchange must
  // send the very same).
  virtual std::string RedirectUri() const = 0;
  // The PKCE verifier of the last authorize page's challenge.
  virtual std::string CodeVerifier() const = 0;
  // Ends a running wait at once (it gives no code) and frees its port.
  virtual void Cancel() {}
};

}  // namespace velmora
