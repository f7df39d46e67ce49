#pragma once

#include <string_view>

#include "backend/BackendRoutes.h"

namespace velmora {

// The two error codes the authentication service recognises in the
// backend's error text (A tested first there) and leaves as its last error
// code; the account facade classifies a refused sign-in by them. They are
// the backend's own keywords, which its error notifier also recognises.
struct AuthErrorCodes {
  // The account exists but its e-mail address was never confirmed.
  static constexpr std::string_view CodeA = routes::keywords::kEmailNotConfirmed;
  // The e-mail and password do not match an account.
  static constexpr std::string_view CodeB = routes::keywords::kInvalidCredentials;
  // Not the backend's: the sign-in never reached it (no connection, no
  // answer), so nothing was said about the credentials.
  static constexpr std::string_view Unreachable = "server_unreachable";
};

}  // namespace velmora
