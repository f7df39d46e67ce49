#pragma once

#include <string>

#include "backend/BackendRoutes.h"
#include "engine/core/JsonRecord.h"

namespace velmora {

// The signed-in user's tokens, as the sign-in and code-exchange operations
// return them and the session store keeps them.
struct AuthSession {
  std::string AccessToken;
  std::string RefreshToken;
  // The sign-in created the account.
  bool IsNewUser = false;

  bool operator==(const AuthSession&) const = default;
};
VELMORA_JSON_RECORD(AuthSession, (AccessToken, routes::json::kAccessToken), (RefreshToken, routes::json::kRefreshToken),
                    (IsNewUser, routes::json::kIsNewUser))

}  // namespace velmora
