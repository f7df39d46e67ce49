#pragma once

#include <string_view>

namespace velmora {

// The two error codes the authentication service recognises in the
// backend's error text (A tested first there) and leaves as its last error
// code; the account facade classifies a refused sign-in by them.
struct AuthErrorCodes {
  // The account exists but its e-mail address was never confirmed.
  static constexpr std::string_view CodeA = "email_not_confirmed";
  // The e-mail and password do not match an account.
  static constexpr std::string_view CodeB = "invalid_credentials";
};

}  // namespace velmora
