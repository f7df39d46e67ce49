#include "account/SessionUserStateService.h"

#include "backend/UserRecord.h"

namespace velmora {

SessionUserStateService::SessionUserStateService(std::shared_ptr<IAuthTokenProvider> tokens,
                                                 std::shared_ptr<IAuthService> auth)
    : tokens_(std::move(tokens)), auth_(std::move(auth)) {
  sessionToken_ = tokens_->SessionChanged().Add([this](std::int64_t) {
    {
      std::lock_guard lock(recordLock_);
      lastRecord_.reset();
    }
    stateChanged_.Invoke(GetState());
  });
}

SessionUserStateService::~SessionUserStateService() { tokens_->SessionChanged().Remove(sessionToken_); }

UserState SessionUserStateService::GetState() {
  UserState state;
  if (!tokens_->HasSession()) return state;
  UserStateAccount account;
  auto profile = auth_->CurrentUser();
  {
    std::lock_guard lock(recordLock_);
    if (profile) {
      lastRecord_ = profile;
    } else {
      profile = lastRecord_;
    }
  }
  if (profile) {
    account.UserId = profile->UserId;
    account.Roles = profile->Roles;
    state.Email = profile->Email;
    state.DisplayName = profile->DisplayName;
  }
  state.Account = std::move(account);
  return state;
}

engine::Task<UserState> SessionUserStateService::RefreshStateAsync() {
  if (tokens_->HasSession()) {
    // The record at hand is kept before the refresh may drop it.
    GetState();
    co_await auth_->RefreshUserAsync();
  }
  co_return GetState();
}

}  // namespace velmora
