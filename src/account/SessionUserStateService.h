#pragma once

#include <memory>
#include <mutex>

#include "account/IAuthService.h"
#include "backend/IAuthTokenProvider.h"
#include "backend/IUserStateService.h"
#include "engine/core/Container.h"

namespace velmora {

// The user state as this device knows it: signed in while the session store
// holds a session, with the account's id, roles, e-mail and name from the
// record the authentication service keeps (empty until it has one). A change
// of session raises StateChanged with the new state; refreshing reads the
// user's record from the backend again. A refresh that fails (offline, no
// answer) leaves the authentication service without a record; the state
// keeps the record last read for the same session instead of blanking the
// account the user saw.
class SessionUserStateService final : public IUserStateService {
 public:
  using Deps = engine::Inject<IAuthTokenProvider, IAuthService>;
  SessionUserStateService(std::shared_ptr<IAuthTokenProvider> tokens, std::shared_ptr<IAuthService> auth);
  ~SessionUserStateService() override;

  UserState GetState() override;
  engine::Task<UserState> RefreshStateAsync() override;
  engine::Event<const UserState&>& StateChanged() override { return stateChanged_; }

 private:
  std::shared_ptr<IAuthTokenProvider> tokens_;
  std::shared_ptr<IAuthService> auth_;
  engine::Event<const UserState&> stateChanged_;
  engine::EventToken sessionToken_;
  // The record last read in this session (forgotten when the session
  // changes); the session store may raise its change on another thread.
  std::mutex recordLock_;
  std::shared_ptr<const UserRecord> lastRecord_;
};

}  // namespace velmora
