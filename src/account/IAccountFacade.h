#pragma once

#include <string>

#include "account/SignInResult.h"
#include "engine/core/Task.h"

namespace velmora {

// The one way the account screens sign a user in. No operation lets a
// failure escape: every one ends in a SignInResult.
class IAccountFacade {
 public:
  virtual ~IAccountFacade() = default;

  virtual engine::Task<SignInResult> SignInWithEmailAsync(std::string email, std::string password) = 0;
  // In the system browser, with the loopback redirect.
  virtual engine::Task<SignInResult> SignInWithBrowserAsync() = 0;
  // In the system browser, with the state-checked authorization-code flow.
  virtual engine::Task<SignInResult> SignInWithPkceAsync() = 0;
};

}  // namespace velmora
