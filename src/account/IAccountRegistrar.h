#pragma once

#include "backend/AccountRequests.h"
#include "engine/core/Task.h"

namespace velmora {

// What the backend answered to a registration.
enum class RegistrationReply {
  Created,     // the account exists now
  Refused,     // a wrong code, a bad request or no answer
  EmailTaken,  // the code was right, but an account already uses the address
};

// Sends a registration (with the e-mailed code) to the backend.
class IAccountRegistrar {
 public:
  virtual ~IAccountRegistrar() = default;
  virtual engine::Task<RegistrationReply> RegisterAsync(ProviderSignInRequest request) = 0;
};

}  // namespace velmora
