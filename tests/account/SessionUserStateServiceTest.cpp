/*
 * Checks how the user state is put together from the token provider's session and the
 * authentication service's current user. The session alone decides whether there is an account,
 * and the user record fills in its id, roles, e-mail and name. Setting a session on the fake
 * announces nothing, so the tests invoke its changed event themselves, and the service answers by
 * raising StateChanged.
 */
#include "account/SessionUserStateService.h"

#include <gtest/gtest.h>

#include "backend/UserRecord.h"
#include "account/support/AccountFakes.h"
#include "backend/support/BackendDoubles.h"
#include "support/EngineTest.h"

namespace velmora::testing {
namespace {

class SessionUserStateServiceTest : public EngineTest {
 protected:
  std::shared_ptr<FixedTokenProvider> tokens_ = std::make_shared<FixedTokenProvider>();
  std::shared_ptr<FakeAuthService> auth_ = std::make_shared<FakeAuthService>();
};

TEST_F(SessionUserStateServiceTest, TheAccountFollowsTheSessionAndItsChangesAreRaised) {
  SessionUserStateService service(tokens_, auth_);
  EXPECT_FALSE(service.GetState().Account.has_value()) << "signed out";
  std::vector<UserState> raised;
  auto token = service.StateChanged().Add([&](const UserState& state) { raised.push_back(state); });

  tokens_->SetSession(AuthSession{"access", "refresh", false});
  // The user has to be in place before the event, because the raised state already carries its
  // details.
  auth_->currentUser = std::make_shared<UserRecord>(UserRecord{"42", "ada@example.test", "Ada", {"author"}, "", 0});
  tokens_->changed.Invoke(1);
  ASSERT_EQ(raised.size(), 1u);
  ASSERT_TRUE(raised[0].Account.has_value());
  EXPECT_EQ(raised[0].Account->UserId, "42");
  EXPECT_EQ(raised[0].Account->Roles, std::vector<std::string>{"author"});
  EXPECT_EQ(raised[0].Email, "ada@example.test");
  EXPECT_EQ(raised[0].DisplayName, "Ada");

  auto refreshed = service.RefreshStateAsync();
  ASSERT_TRUE(Until([&] { return refreshed.IsCompleted(); }));
  EXPECT_EQ(refreshed.Result().Email, "ada@example.test");

  tokens_->ClearSession();
  tokens_->changed.Invoke(2);
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_FALSE(raised[1].Account.has_value()) << "signed out again";
  // The handler refers to raised, which is destroyed before service, so it is removed first.
  service.StateChanged().Remove(token);
}

TEST_F(SessionUserStateServiceTest, AFailedRefreshKeepsTheAccountReadBeforeUntilTheSessionChanges) {
  SessionUserStateService service(tokens_, auth_);
  tokens_->SetSession(AuthSession{"access", "refresh", false});
  auth_->currentUser = std::make_shared<UserRecord>(UserRecord{"42", "ada@example.test", "Ada", {"staff"}, "", 0});
  // Offline: the read fails and the service's record is gone.
  auth_->refreshFails = true;
  auto refreshed = service.RefreshStateAsync();
  ASSERT_TRUE(Until([&] { return refreshed.IsCompleted(); }));
  // The fake no longer has a user, so the account below can only be the one read earlier.
  EXPECT_FALSE(auth_->CurrentUser());
  for (const auto& state : {refreshed.Result(), service.GetState()}) {
    ASSERT_TRUE(state.Account.has_value());
    EXPECT_EQ(state.Account->UserId, "42");
    EXPECT_EQ(state.Account->Roles, std::vector<std::string>{"staff"});
    EXPECT_EQ(state.Email, "ada@example.test");
    EXPECT_EQ(state.DisplayName, "Ada");
  }
  // Another session never shows this one's account.
  tokens_->ClearSession();
  // The sign-out and the new session are announced separately. The fake still has no user, so
  // Ada's details would show here if the service had kept them.
  tokens_->changed.Invoke(2);
  tokens_->SetSession(AuthSession{"access-2", "refresh-2", false});
  tokens_->changed.Invoke(3);
  EXPECT_EQ(service.GetState().Email, "");
  EXPECT_EQ(service.GetState().DisplayName, "");
}

TEST_F(SessionUserStateServiceTest, ASessionWithoutAProfileIsSignedInWithEmptyTexts) {
  SessionUserStateService service(tokens_, auth_);
  tokens_->SetSession(AuthSession{"access", "refresh", false});
  auto state = service.GetState();
  // Signed in is told by Account having a value, not by a filled id or e-mail.
  ASSERT_TRUE(state.Account.has_value());
  EXPECT_EQ(state.Account->UserId, "");
  EXPECT_EQ(state.Email, "");
}

}  // namespace
}  // namespace velmora::testing
