#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/JsonRecord.h"

namespace velmora {

// The signed-in user's profile as the authentication service keeps it after
// a sign-in. The user identifier comes first; a blank one identifies nobody.
struct UserRecord {
  std::string UserId;
  std::string Email;
  std::string DisplayName;
  std::vector<std::string> Roles;
  // The stories version the backend stored for the user.
  std::int32_t StoriesVersion = 0;
  bool operator==(const UserRecord&) const = default;
};
VELMORA_JSON_RECORD(UserRecord, (UserId, "user_id"), (Email, "email"), (DisplayName, "display_name"),
                    (Roles, "roles"), (StoriesVersion, "stories_version"))

}  // namespace velmora
