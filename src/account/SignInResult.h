#pragma once

#include <cstdint>

namespace velmora {

// Unreachable: no answer came from the server (it could not be reached), so
// nothing is known about the credentials.
enum class SignInFailureKind : std::int32_t {
  None = 0,
  Failed = 1,
  ErrorCodeA = 2,
  ErrorCodeB = 3,
  Exception = 4,
  Unreachable = 5
};

// The outcome of a sign-in through the account facade.
class SignInResult {
 public:
  SignInResult(bool succeeded, SignInFailureKind failure) : succeeded_(succeeded), failure_(failure) {}
  bool Succeeded() const { return succeeded_; }
  SignInFailureKind Failure() const { return failure_; }

 private:
  bool succeeded_;
  SignInFailureKind failure_;
};

}  // namespace velmora
