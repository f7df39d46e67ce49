#pragma once

#include <cstdint>

namespace velmora {

// Why a registration step failed. Starting: 1 an account exists for the
// e-mail, 2 the code could not be sent. Confirming: 1 pending data or code
// missing, 2 the backend refused the registration, 3 the account was created
// but the sign-in after it failed, 4 the code was right but an account already
// uses the e-mail.
struct RegistrationResult {
  bool Succeeded = false;
  std::int32_t FailureKind = 0;
  static RegistrationResult Success() { return {true, 0}; }
  static RegistrationResult Failure(std::int32_t kind) { return {false, kind}; }
};

}  // namespace velmora
