#pragma once

#include <string>

#include "engine/core/Task.h"

namespace velmora {

// The pending registration or password reset of this device: the e-mail, the
// code and, for a registration, the name and the password (in memory only).
class ILocalAccountStore {
 public:
  virtual ~ILocalAccountStore() = default;

  virtual engine::Task<void> SavePendingRegistrationAsync(std::string name, std::string email, std::string password,
                                                          std::string code) = 0;
  virtual engine::Task<void> SavePendingResetAsync(std::string email, std::string code) = 0;
  virtual std::string PendingCode() const = 0;
  virtual std::string PendingEmail() const = 0;
  // Forgets the pending code, purpose, name and password; the e-mail stays.
  virtual engine::Task<void> ClearPendingAsync() = 0;
};

}  // namespace velmora
