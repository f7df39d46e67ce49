#pragma once

#include <string>
#include <vector>

namespace velmora {

// The signed-in user's account record as the backend's profile read returns
// it. The user identifier comes first; a blank one identifies nobody.
struct UserRecord {
  std::string UserId;
  std::string Email;
  std::string DisplayName;
  // Role texts, compared ignoring case (routes::kStaffRole among them).
  std::vector<std::string> Roles;
  // The country the backend stored for the user; empty when it has none.
  std::string CountryCode;
  // The application version at which the user last saw the stories.
  double SeenVersion = 0;
  bool operator==(const UserRecord&) const = default;
};

}  // namespace velmora
