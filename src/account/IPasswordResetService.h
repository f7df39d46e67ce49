#pragma once

#include <string>

#include "account/PasswordResetResults.h"
#include "engine/core/Task.h"

namespace velmora {

// The three steps of a password reset: request a code for the e-mail, check
// the code, set the new password and sign in with it.
class IPasswordResetService {
 public:
  virtual ~IPasswordResetService() = default;
  virtual engine::Task<ResetRequestResult> RequestResetAsync(std::string email) = 0;
  virtual engine::Task<CodeCheckResult> VerifyCodeAsync(std::string code) = 0;
  virtual engine::Task<NewPasswordResult> SetNewPasswordAsync(std::string newPassword) = 0;
};

}  // namespace velmora
