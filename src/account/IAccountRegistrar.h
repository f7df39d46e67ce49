#pragma once

#include "backend/AccountRequests.h"
#include "engine/core/Task.h"

namespace velmora {

// Sends a registration (with the e-mailed code) to the backend; true when
// the backend accepted it and created the account.
class IAccountRegistrar {
 public:
  virtual ~IAccountRegistrar() = default;
  virtual engine::Task<bool> RegisterAsync(ProviderSignInRequest request) = 0;
};

}  // namespace velmora
