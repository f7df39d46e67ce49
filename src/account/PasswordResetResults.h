/*
 * Gives each step of a password reset its own failure enum, carried with a success flag by one
 * shared template.
 */
#pragma once

#include <cstdint>

namespace velmora {

// The values are explicit and not consecutive: 3 is not taken, so Exception is 4.
enum class ResetRequestFailure : std::int32_t { None = 0, NotRegistered = 1, SendFailed = 2, Exception = 4 };
enum class CodeCheckFailure : std::int32_t { None = 0, Rejected = 1, MissingInput = 2 };
enum class NewPasswordFailure : std::int32_t { None = 0, MissingInput = 1, NotRegistered = 2, Rejected = 3 };

// The outcome of one password reset step: success, or why it failed.
template <class TFailure>
class PasswordResetResult {
 public:
  // The two arguments are not checked against each other; a caller passes None together with true.
  PasswordResetResult(bool succeeded, TFailure failure) : succeeded_(succeeded), failure_(failure) {}
  bool Succeeded() const { return succeeded_; }
  TFailure Failure() const { return failure_; }

 private:
  bool succeeded_;
  TFailure failure_;
};

using ResetRequestResult = PasswordResetResult<ResetRequestFailure>;
using CodeCheckResult = PasswordResetResult<CodeCheckFailure>;
using NewPasswordResult = PasswordResetResult<NewPasswordFailure>;

}  // namespace velmora
