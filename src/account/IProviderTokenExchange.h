#pragma once

#include <optional>
#include <string>

#include "backend/AccountRequests.h"
#include "engine/core/Task.h"

namespace velmora {

// Remembers a pending registration or password reset and asks the backend
// to e-mail its code.
class IProviderTokenExchange {
 public:
  virtual ~IProviderTokenExchange() = default;
  // Name and password matter only for a registration. False for a blank
  // e-mail (nothing stored or sent) and when the backend refused.
  virtual engine::Task<bool> RequestEmailCodeAsync(std::string email, SignInProvider purpose,
                                                   std::optional<std::string> name,
                                                   std::optional<std::string> password) = 0;
};

}  // namespace velmora
