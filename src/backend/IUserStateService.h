#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Task.h"

namespace velmora {

// What the user state holds of the signed-in account.
struct UserStateAccount {
  std::string UserId;
  // The backend asks this device for its log (a remote log request).
  bool LogRequested = false;
  std::vector<std::string> Roles;
};

// The signed-in user's state: the account (absent when signed out) and two
// identity texts.
struct UserState {
  std::optional<UserStateAccount> Account;
  std::string Email;
  std::string DisplayName;
};

// The signed-in user's state, its refresh from the backend and its change
// notification.
class IUserStateService {
 public:
  virtual ~IUserStateService() = default;

  // The current value, at once.
  virtual UserState GetState() = 0;
  // Asks the backend and returns the new value; may fail.
  virtual engine::Task<UserState> RefreshStateAsync() = 0;
  // Raised with the new state; may be raised on any thread.
  virtual engine::Event<const UserState&>& StateChanged() = 0;
};

}  // namespace velmora
