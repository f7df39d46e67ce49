#pragma once

#include <optional>
#include <string>

#include "engine/core/Task.h"

namespace velmora {

// What the account service needs of the analytics back end around a
// sign-in: the back end's identifier of this device, which the backend keeps
// with the user, and forgetting the user at a sign-out.
class IAnalyticsIdentity {
 public:
  virtual ~IAnalyticsIdentity() = default;

  // Whether the back end hands out an identifier at all; when it does not,
  // there is nothing to ask for or to register.
  virtual bool IssuesIdentifiers() const = 0;
  // The identifier, waiting at most `timeoutMs`; blank or none when the back
  // end has none.
  virtual engine::Task<std::optional<std::string>> RequestIdentifierAsync(int timeoutMs) = 0;
  // Later events carry no user.
  virtual void ClearProfileId() = 0;
};

}  // namespace velmora
