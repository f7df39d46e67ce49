// The account facade over a scripted authentication service: what it sends,
// how a refusal is classified, and when analytics learn who signed in.
#include <gtest/gtest.h>

#include "account/AccountFacade.h"
#include "account/AuthErrorCodes.h"
#include "account/support/AccountFakes.h"
#include "engine/core/Text.h"
#include "support/EngineTest.h"
#include "ui/ShellTestSupport.h"

namespace velmora::testing {
namespace {

// Writes the identity calls into one list of strings, so a test can compare their order as well as
// their arguments. UI actions and shown screens are dropped, which keeps them out of the
// comparisons.
class IdentityAnalytics final : public IAnalyticsService {
 public:
  void ReportUiAction(std::string_view) override {}
  void ReportScreenShown(std::string_view) override {}
  void SetUserId(std::string_view id) override { events.push_back("id:" + std::string(id)); }
  // Only the presence of a record is noted, not its contents.
  void SetUserProfile(const UserRecord* record) override { events.push_back(record ? "profile" : "no profile"); }
  void ReportSignIn(std::string_view method) override { events.push_back("account:" + std::string(method)); }
  std::vector<std::string> events;
};

class AccountFacadeTest : public EngineTest {
 protected:
  SignInResult Run(engine::Task<SignInResult> task) {
    // Drives the engine until the task completes or the limit of 1.0 is reached. It is EXPECT
    // because the ASSERT macros return without a value and can't be used in a function that
    // returns one.
    EXPECT_TRUE(Until([&] { return task.IsCompleted(); }, 1.0));
    return task.Result();
  }
  // Makes the fake service report a signed-in user with this id; the facade's analytics calls
  // depend on it.
  void Profile(std::string id) {
    auto record = std::make_shared<UserRecord>();
    record->UserId = std::move(id);
    auth_->currentUser = record;
  }

  std::shared_ptr<RecordingLog> log_ = std::make_shared<RecordingLog>();
  std::shared_ptr<FakeAuthService> auth_ = std::make_shared<FakeAuthService>();
  std::shared_ptr<IdentityAnalytics> analytics_ = std::make_shared<IdentityAnalytics>();
  // Must stay the last member: members are initialized in order of declaration, and the facade
  // takes the three fakes above.
  AccountFacade facade_{log_, auth_, analytics_};
};

TEST_F(AccountFacadeTest, TheEmailIsTrimmedAndThePasswordSentAsTyped) {
  auth_->emailResult = true;
  Profile("u-7");
  auto result = Run(facade_.SignInWithEmailAsync("  ada@example.org \t", "  secret "));
  EXPECT_TRUE(result.Succeeded());
  EXPECT_EQ(result.Failure(), SignInFailureKind::None);
  ASSERT_EQ(auth_->signIns.size(), 1u);
  EXPECT_EQ(auth_->signIns[0].Email, "ada@example.org");
  EXPECT_EQ(auth_->signIns[0].Password, "  secret ");
  // The test passes neither value, so the facade has to supply both; only their presence is
  // checked, as they depend on the machine and build.
  EXPECT_FALSE(auth_->signIns[0].DeviceId.empty());
  EXPECT_FALSE(auth_->signIns[0].AppVersion.empty());
  // An e-mail sign-in never reports a created account, whatever the flag says.
  auth_->newAccount = true;
  // An empty address is still sent on: the facade does not reject it itself.
  Run(facade_.SignInWithEmailAsync("", "x"));
  EXPECT_EQ(auth_->signIns[1].Email, "");
  // Two sign-ins give two pairs of id and profile. The second ran with newAccount set, yet no
  // "account:" entry follows it.
  EXPECT_EQ(analytics_->events, (std::vector<std::string>{"id:u-7", "profile", "id:u-7", "profile"}));
}

TEST_F(AccountFacadeTest, ARefusalIsClassifiedByTheWholeErrorCodeInAnyCase) {
  // One refusal: the code the service leaves behind and the kind expected from it. A null code
  // stands for a service that gave none.
  struct Case {
    std::optional<std::string> code;
    SignInFailureKind kind;
  };
  const std::string b(AuthErrorCodes::CodeB);
  const std::string a(AuthErrorCodes::CodeA);
  // The upper-case copy of a code must match, but the same code after "error: " must not: it falls
  // to Failed, just like an empty or absent code. This rules out a search for the code within a
  // longer text.
  const Case cases[] = {
      {b, SignInFailureKind::ErrorCodeB},
      {engine::text::ToUpper(b), SignInFailureKind::ErrorCodeB},
      {a, SignInFailureKind::ErrorCodeA},
      {std::string(AuthErrorCodes::Unreachable), SignInFailureKind::Unreachable},
      {"error: " + b, SignInFailureKind::Failed},
      {std::string(), SignInFailureKind::Failed},
      {std::nullopt, SignInFailureKind::Failed},
  };
  for (const auto& c : cases) {
    auth_->lastFailureKeyword = c.code;
    // The browser result was never set to true here, so each call is refused and only the code
    // differs between rounds.
    auto result = Run(facade_.SignInWithBrowserAsync());
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(result.Failure(), c.kind) << c.code.value_or("<none>");
  }
  // A refusal is an ordinary outcome: unlike an exception it logs no error, and it reports no
  // identity to analytics.
  EXPECT_TRUE(log_->Errors().empty());
  EXPECT_TRUE(analytics_->events.empty());
}

TEST_F(AccountFacadeTest, BrowserSignInsReportACreatedAccountWithTheirOwnMethod) {
  auth_->browserResult = auth_->pkceResult = true;
  Profile("u-1");
  // Runs before newAccount is set, so it adds only the id and profile. The next two calls add
  // three entries each, which makes the eight expected below, with the account entry last in each
  // group.
  Run(facade_.SignInWithBrowserAsync());
  auth_->newAccount = true;
  Run(facade_.SignInWithBrowserAsync());
  Run(facade_.SignInWithPkceAsync());
  EXPECT_EQ(analytics_->events,
            (std::vector<std::string>{"id:u-1", "profile", "id:u-1", "profile",
                                      "account:" + std::string(AccountFacade::kBrowserAccountEvent), "id:u-1",
                                      "profile", "account:" + std::string(AccountFacade::kPkceAccountEvent)}));
}

TEST_F(AccountFacadeTest, ABlankUserIdSkipsIdentificationAndAFailureBecomesTheExceptionKind) {
  auth_->pkceResult = true;
  // Whitespace alone counts as no id. The sign-in still succeeds; only the analytics calls, the
  // profile included, are left out.
  Profile(" \t ");
  auto blank = Run(facade_.SignInWithPkceAsync());
  EXPECT_TRUE(blank.Succeeded());
  EXPECT_TRUE(analytics_->events.empty());

  // Goes through the e-mail, browser and PKCE sign-ins in turn, since each must turn a thrown
  // failure into a result instead of letting it escape.
  for (int which = 0; which < 3; ++which) {
    auth_->failure = "socket closed";
    auto task = which == 0 ? facade_.SignInWithEmailAsync("a@b.c", "p")
                : which == 1 ? facade_.SignInWithBrowserAsync()
                             : facade_.SignInWithPkceAsync();
    // Run takes the task by value, so it is moved in and not used again here.
    auto result = Run(std::move(task));
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(result.Failure(), SignInFailureKind::Exception);
  }
  // One logged error for each of the three failures. The size is asserted first because the next
  // line reads element 0.
  ASSERT_EQ(log_->Errors().size(), 3u);
  EXPECT_NE(log_->Errors()[0].message.find("socket closed"), std::string::npos);
}

}  // namespace
}  // namespace velmora::testing
