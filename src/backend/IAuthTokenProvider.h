#pragma once

#include <cstdint>
#include <string>

#include "backend/AuthSession.h"
#include "engine/core/Event.h"
#include "engine/core/Task.h"

namespace velmora {

// The signed-in user's session, as callers of the backend see it: they ask
// for the access token and pass it to the operation they call.
//
//   auto token = co_await tokens->GetAccessTokenAsync();
//   co_await http->SendJsonAsync<ApiMessageResponse>(url, "POST", body, token);
class IAuthTokenProvider {
 public:
  virtual ~IAuthTokenProvider() = default;

  // Raised with the new generation whenever the session is set or cleared.
  virtual engine::Event<std::int64_t>& SessionChanged() = 0;
  // Changes whenever the session is set or cleared.
  virtual std::int64_t SessionGeneration() const = 0;
  virtual bool HasSession() const = 0;
  // Stores the session (kept encrypted) and advances the generation.
  virtual void SetSession(const AuthSession& session) = 0;
  // The access token, refreshed first when it expires within 120 s; the task
  // fails when there is no session or the refresh fails.
  virtual engine::Task<std::string> GetAccessTokenAsync() = 0;
  // Throws std::logic_error when there is no session.
  virtual std::string GetRefreshToken() const = 0;
  // Forgets the tokens, deletes the stored session, advances the generation
  // and raises SessionChanged.
  virtual void ClearSession() = 0;
};

}  // namespace velmora
