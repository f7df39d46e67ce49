/*
 * Checks how the step that reports the user to analytics orders its calls and what it does when
 * one of them fails. Each test sets up the fakes, runs a new step to its end and compares the
 * exact list of recorded calls, so an extra, missing or swapped call fails the test. A usable id
 * leads to id, profile and start mark, while the other cases clear the id before the mark. The
 * fakes live as long as the fixture, so their records must be emptied between the cases of one
 * test.
 */
#include "root/AnalyticsUserStep.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "account/support/AccountFakes.h"
#include "backend/UserRecord.h"
#include "backend/support/BackendDoubles.h"
#include "support/EngineTest.h"
#include "ui/ShellTestSupport.h"

namespace velmora {
namespace {

using testing::FakeAuthService;
using testing::FixedTokenProvider;
using testing::RecordingLog;

// Analytics noting the user calls in order; the call named in `failing`
// throws instead.
class UserCallAnalytics final : public IAnalyticsService {
 public:
  void ReportUiAction(std::string_view) override {}
  void ReportScreenShown(std::string_view) override {}
  void SetUserId(std::string_view id) override { Note("SetUserId " + std::string(id)); }
  void ClearUserId() override { Note("ClearUserId"); }
  void SetUserProfile(const UserRecord* account) override {
    Note("SetUserProfile " + (account ? account->UserId : std::string("none")));
  }
  void MarkUserIdentified() override { Note("MarkUserIdentified"); }

  std::vector<std::string> calls;
  std::string failing;

 private:
  void Note(std::string call) {
    calls.push_back(call);
    // The call is noted before the throw, so a failing call still shows up in the expected lists.
    // Every string starts with an empty prefix, hence the check that a failing name is set;
    // without it each call would throw.
    if (call.starts_with(failing) && !failing.empty()) throw std::runtime_error(call + " failed");
  }
};

class AnalyticsUserStepTest : public testing::EngineTest {
 protected:
  // Builds a new step for each run, but the returned list holds everything recorded since the last
  // clear, so callers empty it first. A step that ends in an exception fails here, even where a
  // fake threw on purpose.
  std::vector<std::string> Run(bool readAccount) {
    auto step = AnalyticsUserStep(log_, analytics_, auth_, tokens_).RunAsync(readAccount);
    Until([&] { return step.IsCompleted(); });
    EXPECT_TRUE(step.IsCompletedSuccessfully());
    return analytics_->calls;
  }
  static std::shared_ptr<const UserRecord> User(std::string id) {
    return std::make_shared<const UserRecord>(UserRecord{std::move(id), "ada@example.org", "Ada", {}, "", 0});
  }

  std::shared_ptr<RecordingLog> log_ = std::make_shared<RecordingLog>();
  std::shared_ptr<UserCallAnalytics> analytics_ = std::make_shared<UserCallAnalytics>();
  std::shared_ptr<FakeAuthService> auth_ = std::make_shared<FakeAuthService>();
  std::shared_ptr<FixedTokenProvider> tokens_ = std::make_shared<FixedTokenProvider>("access");
};

TEST_F(AnalyticsUserStepTest, TheUserIsNamedOrClearedAndTheSessionStartAlwaysMarked) {
  struct Case {
    const char* name;
    bool signedIn;
    std::shared_ptr<const UserRecord> user;
    bool readAccount;
    std::vector<std::string> calls;
    bool refreshed;
  };
  const std::vector<Case> cases = {
      {"a restored session, read afresh", true, User("42"), true,
       {"SetUserId 42", "SetUserProfile 42", "MarkUserIdentified"}, true},
      {"a record without an id", true, User(" "), true, {"ClearUserId", "MarkUserIdentified"}, true},
      {"a record that could not be read", true, nullptr, true, {"ClearUserId", "MarkUserIdentified"}, true},
      {"signed out", false, User("42"), true, {"ClearUserId", "MarkUserIdentified"}, false},
      {"offline: the record at hand", true, User("7"), false,
       {"SetUserId 7", "SetUserProfile 7", "MarkUserIdentified"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    analytics_->calls.clear();
    auth_->calls.clear();
    auth_->currentUser = c.user;
    // The token decides between signed in and signed out; the signed-out case keeps user 42 at
    // hand to show that the record alone does not get the user named.
    tokens_->token = c.signedIn ? "access" : "";
    EXPECT_EQ(Run(c.readAccount), c.calls);
    EXPECT_EQ(auth_->calls, c.refreshed ? std::vector<std::string>{"refresh"} : std::vector<std::string>{});
  }
  // The log is not emptied inside the loop, so this covers all the cases: a blank id, a null
  // record and a signed-out user are not worth a warning.
  EXPECT_TRUE(log_->Warnings().empty());
}

TEST_F(AnalyticsUserStepTest, AFailureIsAWarningTheIdIsClearedWhenNoneWasSetAndTheStartStillMarked) {
  struct Case {
    const char* failing;
    std::vector<std::string> calls;
    std::size_t warnings;
  };
  const std::vector<Case> cases = {
      {"SetUserId", {"SetUserId 42", "ClearUserId", "MarkUserIdentified"}, 1},
      // The id was set: it stays.
      {"SetUserProfile", {"SetUserId 42", "SetUserProfile 42", "MarkUserIdentified"}, 1},
      {"MarkUserIdentified", {"SetUserId 42", "SetUserProfile 42", "MarkUserIdentified"}, 1},
  };
  auth_->currentUser = User("42");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failing);
    analytics_->calls.clear();
    // Warnings are counted per case, so the one from the previous case must go first.
    log_->lines.clear();
    analytics_->failing = c.failing;
    EXPECT_EQ(Run(true), c.calls);
    EXPECT_EQ(log_->Warnings().size(), c.warnings);
  }
  // A read that throws: no id was set.
  analytics_->calls.clear();
  analytics_->failing.clear();
  // User 42 is still the current user here, yet the id is expected to be cleared: a failed read
  // does not fall back on the record at hand.
  auth_->failure = "the profile read broke";
  EXPECT_EQ(Run(true), (std::vector<std::string>{"ClearUserId", "MarkUserIdentified"}));
}

}  // namespace
}  // namespace velmora
