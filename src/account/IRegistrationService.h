#pragma once

#include <string>

#include "account/RegistrationResult.h"
#include "engine/core/Task.h"

namespace velmora {

// The two steps of an e-mail registration: ask for the code, then send it
// back, which creates the account and signs the user in.
class IRegistrationService {
 public:
  virtual ~IRegistrationService() = default;
  virtual engine::Task<RegistrationResult> StartRegistrationAsync(std::string name, std::string email,
                                                                  std::string password) = 0;
  virtual engine::Task<RegistrationResult> ConfirmRegistrationAsync(std::string code) = 0;
};

}  // namespace velmora
