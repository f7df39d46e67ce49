/*
 * Drives an AuthService against a scripted server with sample accounts and checks both what the
 * service reports and what reached the other side. The fixture shares one session store between
 * service and test, so a test can read the session, plant one or end it without a sign-in or
 * sign-out. Sample accounts answer a route until Server().On scripts a reply for it. The analytics
 * registration goes on after a sign-in has returned, so those tests let time pass before they
 * count. The closing tests need no fixture: they check the static functions that classify and
 * shorten failure texts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/AuthErrorCodes.h"
#include "account/AuthService.h"
#include "backend/AuthSessionStore.h"
#include "backend/BackendRoutes.h"
#include "backend/PkceAuthState.h"
#include "backend/support/AccountBackendTest.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "telemetry/SdkAnalyticsIdentity.h"

namespace velmora::testing {
namespace {

// Stands in for the browser round trip. The code starts empty, which is a browser sign-in that
// brought nothing back; a test sets it to let the exchange go ahead. A code made by the sample
// accounts has to be requested with this same redirect address and verifier.
class ScriptedLoopback final : public ILoopbackSignIn {
 public:
  engine::Task<std::string> LoopbackSignInAsync() override { co_return code; }
  std::string RedirectUri() const override { return "http://127.0.0.1:7777/cb"; }
  std::string CodeVerifier() const override { return verifier; }
  std::string code;
  std::string verifier = "a-verifier-of-the-scripted-sign-in";
};

// Has no state to offer, so a sign-in in these tests cannot come about by this route.
class EmptyPkce final : public IPkceSignIn {
 public:
  engine::Task<PkceAuthState> PkceSignInAsync() override { co_return PkceAuthState::Empty(); }
};

// The analytics back end's identifier: the answers the test queues (none
// left: a blank one), each request noted with the engine's clock.
class QueuedAnalyticsIdentity final : public IAnalyticsIdentity {
 public:
  bool IssuesIdentifiers() const override { return true; }
  engine::Task<std::optional<std::string>> RequestIdentifierAsync(int timeoutMs) override {
    // Unscaled time is noted before the answer is given, so the differences between entries are
    // the waits between attempts.
    asked.push_back(engine::Runtime::Current().UnscaledTime());
    timeouts.push_back(timeoutMs);
    // A blank answer is a value, not nullopt: the request itself worked but brought no identifier.
    // With nothing queued, the service therefore meets a blank on each attempt and has to try
    // again.
    if (answers.empty()) co_return std::string();
    auto next = answers.front();
    answers.erase(answers.begin());
    co_return next;
  }
  void ClearProfileId() override { ++cleared; }
  std::vector<std::string> answers;
  std::vector<double> asked;
  std::vector<int> timeouts;
  int cleared = 0;
};

class AuthServiceTest : public AccountBackendTest {
 protected:
  // The account exists before each test starts, but nobody is signed in yet.
  AuthServiceTest() { accounts_.AddAccount({"ada@example.org", "secret-1", "Ada"}); }

  // The members are initialised in the order they are declared and the service takes the ones
  // above it, so auth_ has to stay last.
  std::shared_ptr<AuthSessionStore> tokens_ = std::make_shared<AuthSessionStore>(log_, api_);
  std::shared_ptr<ScriptedLoopback> loopback_ = std::make_shared<ScriptedLoopback>();
  std::shared_ptr<QueuedAnalyticsIdentity> analytics_ = std::make_shared<QueuedAnalyticsIdentity>();
  std::shared_ptr<AuthService> auth_ =
      std::make_shared<AuthService>(api_, loopback_, std::make_shared<EmptyPkce>(), tokens_, log_, analytics_);

  static bool Logged(const std::vector<RecordingLog::Line>& lines, std::string_view text) {
    for (const auto& line : lines) {
      if (line.message.find(text) != std::string::npos) return true;
    }
    return false;
  }

  // Counts the warnings rather than looking for one, so that a repeated warning is noticed. Each
  // comparison adds 0 or 1.
  int GaveUpWarnings() const {
    int count = 0;
    for (const auto& line : log_->Warnings()) count += line.message.find("giving up") != std::string::npos;
    return count;
  }

  // Signs in with the same device identifier each time, so a growing device list comes from a
  // repeated registration and not from another device.
  bool SignIn(std::string email, std::string password) {
    return Run(auth_->SignInWithEmailAsync({std::move(email), std::move(password), kDeviceId, "1"}));
  }
};

// The second sign-in follows without a sign-out and must not add a device. The sign-out test below
// shows the counterpart: after signing out, the next sign-in brings the list to two.
TEST_F(AuthServiceTest, EmailSignInStoresTheSessionAndRegistersTheDeviceOncePerSession) {
  ASSERT_TRUE(SignIn("ada@example.org", "secret-1"));
  EXPECT_TRUE(tokens_->HasSession());
  EXPECT_FALSE(auth_->LastFailureKeyword());
  ASSERT_TRUE(SignIn("ada@example.org", "secret-1"));
  EXPECT_EQ(accounts_.Devices().size(), 1u);
}

// The keyword outlives the failed call, so that a caller which got only false can still tell why.
// It must be the constant itself, whatever text the backend wrapped around it.
TEST_F(AuthServiceTest, RefusedSignInKeepsTheBackendKeywordAndNoSession) {
  EXPECT_FALSE(SignIn("ada@example.org", "wrong"));
  EXPECT_EQ(auth_->LastFailureKeyword(), std::string(AuthErrorCodes::CodeB));
  EXPECT_FALSE(tokens_->HasSession());
  // A refused password is expected: a warning, not an error.
  EXPECT_TRUE(log_->Errors().empty());
}

TEST_F(AuthServiceTest, ASignInThatNeverReachedTheServerSaysNothingOfTheCredentials) {
  // The connection is cut before any answer: no server said anything.
  Server().On("POST", std::string(routes::kSignInPath), ScriptedReply::Text("x").DropAfter(0));
  EXPECT_FALSE(SignIn("ada@example.org", "secret-1"));
  EXPECT_EQ(auth_->LastFailureKeyword(), std::string(AuthErrorCodes::Unreachable));
  // An answer that refuses something else is no credentials failure either.
  Server().On("POST", std::string(routes::kSignInPath), ScriptedReply::Status(500, R"({"message":"down"})"));
  EXPECT_FALSE(SignIn("ada@example.org", "secret-1"));
  // The earlier attempt left the Unreachable keyword behind. An answer that matches no keyword has
  // to clear it, or this failure would be reported with the reason of the last one.
  EXPECT_FALSE(auth_->LastFailureKeyword());
  EXPECT_FALSE(tokens_->HasSession());
}

// The scripted loopback still has its empty code here. That ends the sign-in as a plain failure:
// no keyword, since no credentials were refused, and no session.
TEST_F(AuthServiceTest, BrowserSignInWithoutACodeSendsNothing) {
  EXPECT_FALSE(Run(auth_->SignInWithBrowserAsync()));
  EXPECT_FALSE(auth_->LastFailureKeyword());
  EXPECT_FALSE(tokens_->HasSession());
}

TEST_F(AuthServiceTest, BrowserSignInKeepsTheNewAccountFlagOfTheExchange) {
  // The sample backend's authorize page signs existing accounts in: its
  // exchange never reports a new account.
  loopback_->code =
      accounts_.BrowserCode(loopback_->RedirectUri(), loopback_->CodeVerifier(), "ada@example.org", "secret-1");
  ASSERT_TRUE(Run(auth_->SignInWithBrowserAsync()));
  EXPECT_FALSE(auth_->IsNewAccount());
  // A provider whose sign-in made the account says so.
  Server().On("POST", std::string(routes::kLoopbackExchangePath),
              ScriptedReply::Json(R"({"tokens":{"access_token":"a","refresh_token":"r"},"is_new_user":true})"));
  // The sample accounts never issued this code, nor the tokens in the scripted reply. The reply
  // alone decides the outcome, and the flag must change from false to true with this second
  // exchange.
  loopback_->code = "from-the-provider";
  ASSERT_TRUE(Run(auth_->SignInWithBrowserAsync()));
  EXPECT_TRUE(auth_->IsNewAccount());
}

// The analytics profile is cleared together with the session and the user record. The second
// sign-in shows that the device registration was dropped as well, since the device is sent once
// more.
TEST_F(AuthServiceTest, SignOutAfterTheBackendConfirmsClearsTheSession) {
  ASSERT_TRUE(SignIn("ada@example.org", "secret-1"));
  EXPECT_TRUE(Run(auth_->SignOutAsync()));
  EXPECT_FALSE(tokens_->HasSession());
  EXPECT_FALSE(auth_->CurrentUser());
  EXPECT_EQ(analytics_->cleared, 1) << "later analytics events carry no user";
  // The device is registered again in the next session.
  ASSERT_TRUE(SignIn("ada@example.org", "secret-1"));
  EXPECT_EQ(accounts_.Devices().size(), 2u);
}

// The answer depends on the purpose and not on the address: a registration gets false and a
// password reset true, for the existing account as for the unknown one. If either result differed
// between the two addresses, the check would reveal which of them has an account.
TEST_F(AuthServiceTest, EmailCheckLetsEachFlowGoOnWithoutTellingWhoHasAnAccount) {
  for (std::string email : {"ada@example.org", "nobody@example.org"}) {
    SCOPED_TRACE(email);
    EXPECT_FALSE(Run(auth_->CheckEmailAsync(email, EmailCheckPurpose::Registration)));
    EXPECT_TRUE(Run(auth_->CheckEmailAsync(email, EmailCheckPurpose::PasswordReset)));
  }
  // The two flows run without a notice to the user, which would otherwise give the difference away
  // on screen.
  EXPECT_TRUE(status_->notices.empty());
}

TEST_F(AuthServiceTest, DeletingTheAccountSignsOutAndRemovesIt) {
  ASSERT_TRUE(SignIn("ada@example.org", "secret-1"));
  // One call has to do both: end the local session and remove the account on the backend. Checking
  // only the session would pass for a plain sign-out.
  EXPECT_TRUE(Run(auth_->DeleteAccountAsync()));
  EXPECT_FALSE(tokens_->HasSession());
  EXPECT_FALSE(accounts_.FindAccount("ada@example.org"));
}

TEST_F(AuthServiceTest, SignInReadsTheUsersRecordAndAProfileChangeReadsItAgain) {
  // The role is given before the sign-in, because the record is read then and the roles are
  // checked from that copy.
  accounts_.MakeStaff("ada@example.org");
  ASSERT_TRUE(SignIn("ada@example.org", "secret-1"));
  auto user = auth_->CurrentUser();
  ASSERT_TRUE(user);
  EXPECT_EQ(user->Email, "ada@example.org");
  EXPECT_EQ(user->DisplayName, "Ada");
  EXPECT_FALSE(user->UserId.empty());
  EXPECT_EQ(user->Roles, std::vector<std::string>{std::string(routes::kStaffRole)});

  // Two blanks count as no name, so the change is refused.
  EXPECT_FALSE(Run(auth_->UpdateProfileAsync({"  ", "Lovelace"}))) << "a name is required";
  // The first name is trimmed before it is joined with the last: " Ada " and "Lovelace" become
  // "Ada Lovelace", with a single space between them.
  ASSERT_TRUE(Run(auth_->UpdateProfileAsync({" Ada ", "Lovelace"})));
  EXPECT_EQ(accounts_.FindAccount("ada@example.org")->name, "Ada Lovelace");
  EXPECT_EQ(auth_->CurrentUser()->DisplayName, "Ada Lovelace") << "read again after the change";

  // After a restart the session is there but the record is not: a refresh reads it.
  auto restarted = std::make_shared<AuthService>(api_, loopback_, std::make_shared<EmptyPkce>(),
                                                 std::make_shared<AuthSessionStore>(log_, api_), log_, analytics_);
  EXPECT_FALSE(restarted->CurrentUser());
  auto refreshed = Run(restarted->RefreshUserAsync());
  ASSERT_TRUE(refreshed);
  EXPECT_EQ(refreshed->DisplayName, "Ada Lovelace");
  // What the refresh returns is also what the service now holds, so later readers of CurrentUser
  // see the same record without another request.
  EXPECT_EQ(restarted->CurrentUser(), refreshed);

  // Signed out, nothing is read or changed.
  ASSERT_TRUE(Run(auth_->SignOutAsync()));
  EXPECT_FALSE(auth_->CurrentUser());
  EXPECT_FALSE(Run(auth_->RefreshUserAsync()));
  // The backend's name is compared afterwards, because a false result alone would not show that
  // the change had stayed away from the account.
  EXPECT_FALSE(Run(auth_->UpdateProfileAsync({"Eve", ""})));
  EXPECT_EQ(accounts_.FindAccount("ada@example.org")->name, "Ada Lovelace");
}

TEST_F(AuthServiceTest, AnotherUsersSignInNeverShowsTheRecordOfTheFirst) {
  accounts_.AddAccount({"bob@example.org", "secret-2", "Bob"});
  ASSERT_TRUE(SignIn("ada@example.org", "secret-1"));
  // There is no sign-out in between, so nothing but the new sign-in itself can replace the first
  // user's record.
  ASSERT_TRUE(SignIn("bob@example.org", "secret-2"));
  ASSERT_TRUE(auth_->CurrentUser());
  EXPECT_EQ(auth_->CurrentUser()->Email, "bob@example.org");
}

TEST_F(AuthServiceTest, TheSeenVersionIsStoredWithTheUserAndMirroredInTheRecord) {
  EXPECT_FALSE(Run(auth_->ReportSeenVersionAsync(3.5))) << "signed out";
  ASSERT_TRUE(SignIn("ada@example.org", "secret-1"));
  ASSERT_TRUE(Run(auth_->ReportSeenVersionAsync(3.5)));
  EXPECT_DOUBLE_EQ(accounts_.FindAccount("ada@example.org")->seenVersion, 3.5);
  // The held record is changed along with the backend, without a refresh. The next line reads the
  // record again, which would bring back an older number if only the local copy had been changed.
  EXPECT_DOUBLE_EQ(auth_->CurrentUser()->SeenVersion, 3.5);
  EXPECT_DOUBLE_EQ(Run(auth_->RefreshUserAsync())->SeenVersion, 3.5) << "the backend's own record says so too";
}

// No answers are queued, so all three attempts get a blank. With the first at time t, the others
// are due at t + 0.5 and t + 1.5 seconds; the tolerance of 0.05 leaves room for the length of a
// frame.
TEST_F(AuthServiceTest, TheAnalyticsIdentifierIsTriedThreeTimes500And1000MillisecondsApartThenGivenUp) {
  ASSERT_TRUE(SignIn("ada@example.org", "secret-1"));
  // Five seconds reach well past the last attempt at 1.5 seconds, so a fourth one would show up in
  // the count.
  Seconds(5);
  ASSERT_EQ(analytics_->asked.size(), 3u);
  EXPECT_NEAR(analytics_->asked[1] - analytics_->asked[0], 0.5, 0.05);
  EXPECT_NEAR(analytics_->asked[2] - analytics_->asked[1], 1.0, 0.05);
  EXPECT_EQ(analytics_->timeouts, (std::vector<int>{3000, 3000, 3000}));
  // Giving up is reported once for the whole series, not once for each attempt.
  EXPECT_EQ(GaveUpWarnings(), 1);
  EXPECT_EQ(accounts_.FindAccount("ada@example.org")->analyticsId, "");
}

TEST_F(AuthServiceTest, TheAnalyticsIdentifierIsRegisteredOncePerSession) {
  // The blank fails the first attempt and the second brings the identifier, so two requests are
  // expected and no third.
  analytics_->answers = {"", "device-analytics-1"};
  ASSERT_TRUE(SignIn("ada@example.org", "secret-1"));
  // The registration is still running when the sign-in returns: it has a retry to wait for and a
  // request to send. The test therefore waits for the backend's record instead of reading it at
  // once.
  ASSERT_TRUE(UntilReal([&] { return !accounts_.FindAccount("ada@example.org")->analyticsId.empty(); }));
  EXPECT_EQ(accounts_.FindAccount("ada@example.org")->analyticsId, "device-analytics-1");
  EXPECT_EQ(analytics_->asked.size(), 2u);
  // A refresh in the same session registers nothing more.
  ASSERT_TRUE(Run(auth_->RefreshUserAsync()));
  // Long enough for a new series to show itself, as its retries would come within 1.5 seconds.
  Seconds(3);
  EXPECT_EQ(analytics_->asked.size(), 2u);
  EXPECT_EQ(GaveUpWarnings(), 0);
  // A new session registers again.
  analytics_->answers = {"device-analytics-2"};
  // Signing in again starts a new session even without a sign-out, and the registration belongs to
  // the session. The stored identifier must change from the first to the second.
  ASSERT_TRUE(SignIn("ada@example.org", "secret-1"));
  ASSERT_TRUE(UntilReal([&] { return accounts_.FindAccount("ada@example.org")->analyticsId == "device-analytics-2"; }));
}

TEST_F(AuthServiceTest, AnAnalyticsBackEndWithoutIdentifiersIsNeitherAskedNorGivenUpOn) {
  // The desktop's analytics back end issues no identifiers: a sign-in asks
  // for none, registers none and warns of nothing.
  auto desktop = std::make_shared<AuthService>(api_, loopback_, std::make_shared<EmptyPkce>(), tokens_, log_,
                                               std::make_shared<SdkAnalyticsIdentity>());
  ASSERT_TRUE(Run(desktop->SignInWithEmailAsync({"ada@example.org", "secret-1", kDeviceId, "1"})));
  ASSERT_TRUE(Run(desktop->RefreshUserAsync()));
  Seconds(5);
  EXPECT_EQ(GaveUpWarnings(), 0);
  // Looks at the server rather than at the fake, because this service was built with another
  // analytics object and analytics_ would stay untouched in any case.
  EXPECT_TRUE(Server().RequestsTo(routes::kAnalyticsIdPath).empty());
}

TEST_F(AuthServiceTest, ASessionThatEndsBetweenAttemptsEndsTheRegistrationWithoutGivingUpAloud) {
  ASSERT_TRUE(SignIn("ada@example.org", "secret-1"));
  // The first attempt is made by the time the sign-in returns and gets a blank, so the service is
  // now waiting out the half second before the next one. The session is ended inside that wait.
  ASSERT_EQ(analytics_->asked.size(), 1u);
  // What a confirmed sign-out (or a refused refresh) does to the session.
  tokens_->ClearSession();
  // Goes past the times of both remaining attempts. A retry that did not look at the session again
  // would ask here, and the series would end with a warning about a user who is no longer there.
  Seconds(5);
  EXPECT_EQ(analytics_->asked.size(), 1u);
  EXPECT_EQ(GaveUpWarnings(), 0);
}

// Covers three ways to go without a confirmation: an answer that says no, a server error, and a
// reply dropped before its first byte. The last one holds "success":true, but the client never
// gets to see it.
TEST_F(AuthServiceTest, ASignOutTheBackendDoesNotConfirmKeepsTheSession) {
  struct Case {
    std::string name;
    ScriptedReply reply;
  };
  const std::vector<Case> cases = {
      {"unconfirmed", ScriptedReply::Json(R"({"success":false,"message":"not now"})")},
      {"server error", ScriptedReply::Status(500, "down")},
      {"network failure", ScriptedReply::Json(R"({"success":true})").DropAfter(0)},
  };
  ASSERT_TRUE(SignIn("ada@example.org", "secret-1"));
  // The generation tells a session that was kept from one that was cleared and set again;
  // HasSession alone would be true for both.
  const auto generation = tokens_->SessionGeneration();
  // The cases run one after another on the same session, so a case that lost it would make the
  // following ones fail too.
  for (const auto& [name, reply] : cases) {
    SCOPED_TRACE(name);
    Server().On("POST", std::string(routes::kSignOutPath), reply);
    EXPECT_FALSE(Run(auth_->SignOutAsync()));
    EXPECT_TRUE(tokens_->HasSession());
    EXPECT_EQ(tokens_->SessionGeneration(), generation);
    ASSERT_TRUE(auth_->CurrentUser()) << "still the signed-in user";
    EXPECT_EQ(analytics_->cleared, 0);
  }
}

TEST_F(AuthServiceTest, TheDeviceRegistrationIsHeldCheckedAndRegisteredWithTheInfoGiven) {
  // Signed out: nothing is held, the check asks nothing and the registration
  // is refused by the client before anything is sent.
  EXPECT_FALSE(auth_->DeviceRegistration());
  EXPECT_FALSE(Run(auth_->CheckDeviceAsync()));
  // No device info is given here, which leaves the choice of device to the service; without a
  // session even that is refused.
  EXPECT_FALSE(Run(auth_->EnsureDeviceRegisteredAsync(std::nullopt)));
  EXPECT_TRUE(Server().RequestsTo(routes::kDeviceCheckPath).empty());
  EXPECT_TRUE(accounts_.Devices().empty());

  // A sign-in registers this device, which the backend then knows.
  ASSERT_TRUE(SignIn("ada@example.org", "secret-1"));
  ASSERT_TRUE(auth_->DeviceRegistration());
  EXPECT_EQ(auth_->DeviceRegistration()->DeviceId, kDeviceId);
  EXPECT_TRUE(Run(auth_->CheckDeviceAsync()));
  EXPECT_EQ(Server().RequestsTo(routes::kDeviceCheckPath).size(), 1u);
  // The held registration answers; nothing is sent again.
  auto held = Run(auth_->EnsureDeviceRegisteredAsync(DeviceInfo{"en", "tablet-2", "desktop", "1"}));
  EXPECT_EQ(held, auth_->DeviceRegistration());
  EXPECT_EQ(accounts_.Devices().size(), 1u);

  // Another account whose session came without a sign-in has no device yet:
  // the one given is registered, and the check asks for the engine's own.
  accounts_.AddAccount({"bob@example.org", "secret-2", "Bob"});
  auto tokens = accounts_.IssueTokens("bob@example.org");
  auto bobTokens = std::make_shared<AuthSessionStore>(log_, api_);
  // Planting the tokens directly skips the registration that a sign-in brings along. This is how
  // the service comes to have a session but no device.
  bobTokens->SetSession({tokens.accessToken, tokens.refreshToken, false});
  auto bob = std::make_shared<AuthService>(api_, loopback_, std::make_shared<EmptyPkce>(), bobTokens, log_, analytics_);
  EXPECT_FALSE(Run(bob->CheckDeviceAsync()));
  // Unlike EnsureDeviceRegisteredAsync with a held registration, this call uses the info it is
  // given, and its result becomes the held registration.
  auto tablet = Run(bob->RegisterDeviceWithInfoAsync(DeviceInfo{"en", "tablet-2", "desktop", "1"}));
  ASSERT_TRUE(tablet);
  EXPECT_EQ(tablet->DeviceId, "tablet-2");
  EXPECT_EQ(bob->DeviceRegistration(), tablet);
  EXPECT_FALSE(Run(bob->CheckDeviceAsync())) << "the engine's device is not the tablet";
  // Makes the engine report the tablet's identifier. The check asks about the engine's device and
  // not the held registration, so the answer turns from false to true although nothing new was
  // registered.
  engine::SystemInfo::SetDeviceIdentifierOverride(std::string("tablet-2"));
  EXPECT_TRUE(Run(bob->CheckDeviceAsync()));

  // A sign-out forgets the registration.
  ASSERT_TRUE(Run(auth_->SignOutAsync()));
  EXPECT_FALSE(auth_->DeviceRegistration());
}

TEST_F(AuthServiceTest, DeviceFailuresGiveNoneOrFalseAndAreLogged) {
  accounts_.AddAccount({"bob@example.org", "secret-2", "Bob"});
  auto tokens = accounts_.IssueTokens("bob@example.org");
  // A sign-in would already have registered the device, so the session is planted to make the call
  // below the first registration.
  tokens_->SetSession({tokens.accessToken, tokens.refreshToken, false});
  Server().On("PUT", std::string(routes::kDevicePath), ScriptedReply::Status(500, "down"));
  Server().On("GET", std::string(routes::kDeviceCheckPath), ScriptedReply::Status(404, "gone"));
  // A failed registration leaves both an error and a warning, and nothing is held afterwards, so a
  // later call has to send the registration again.
  EXPECT_FALSE(Run(auth_->RegisterDeviceWithInfoAsync(std::nullopt)));
  EXPECT_FALSE(auth_->DeviceRegistration());
  EXPECT_TRUE(Logged(log_->Errors(), "Device registration failed")) << "a server failure is severe";
  EXPECT_TRUE(Logged(log_->Warnings(), "not registered"));
  EXPECT_FALSE(Run(auth_->CheckDeviceAsync()));
  // A refused check is milder than a failed registration: the 404 gives false and a warning.
  EXPECT_TRUE(Logged(log_->Warnings(), "device check failed"));
}

TEST_F(AuthServiceTest, AResetCodeIsAskedForTheRequestsAddress) {
  EXPECT_TRUE(Run(auth_->RequestResetCodeAsync({"ada@example.org", "", ""})));
  ASSERT_EQ(accounts_.CodeRequests().size(), 1u);
  EXPECT_EQ(accounts_.CodeRequests()[0].path, routes::kResetCodePath);
  // The code goes to the address in the request, and the sample backend makes codes of four
  // characters.
  EXPECT_EQ(accounts_.LastCode("ada@example.org").size(), 4u);
  // A blank address is refused before anything is sent; a backend that does
  // not confirm is no success.
  EXPECT_FALSE(Run(auth_->RequestResetCodeAsync({" ", "", ""})));
  // Still the one request from above: a blank address must not reach the backend.
  EXPECT_EQ(accounts_.CodeRequests().size(), 1u);
  Server().On("POST", std::string(routes::kResetCodePath),
              ScriptedReply::Json(R"({"success":false,"message":"not now"})"));
  EXPECT_FALSE(Run(auth_->RequestResetCodeAsync({"ada@example.org", "", ""})));
}

TEST_F(AuthServiceTest, TheUsersDataIsSavedOnlyWhenSignedInAndTheBackendTakesIt) {
  // The ordered type keeps the keys as they are written here, which is what allows the body to be
  // compared as text further down.
  const engine::json::OrderedJson record{{"lessons", 3}, {"last", "hand"}};
  EXPECT_FALSE(Run(auth_->SaveUserDataAsync(record)));
  // Checked before signing in, since from then on the server's list for this path would no longer
  // be empty.
  EXPECT_TRUE(Server().RequestsTo(routes::kUpdatePath).empty());

  ASSERT_TRUE(SignIn("ada@example.org", "secret-1"));
  EXPECT_TRUE(Run(auth_->SaveUserDataAsync(record)));
  auto sent = Server().RequestsTo(routes::kUpdatePath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "PUT");
  // The record is sent as it is, with no wrapper and no added fields.
  EXPECT_EQ(sent[0].body, record.dump());

  // A 200 answer is not enough: the backend also has to say that it took the record. The server
  // error after it gives the same plain false.
  Server().On("PUT", std::string(routes::kUpdatePath), ScriptedReply::Json(R"({"success":false,"message":"full"})"));
  EXPECT_FALSE(Run(auth_->SaveUserDataAsync(record)));
  Server().On("PUT", std::string(routes::kUpdatePath), ScriptedReply::Status(500, "down"));
  EXPECT_FALSE(Run(auth_->SaveUserDataAsync(record)));
}

// In the fifth case the text names CodeB first and CodeA second, and CodeA is still the result, so
// the order of the checks decides and not the position in the text. The last case finds an
// upper-case keyword and returns it in the spelling of the constant, so callers can compare with
// that.
TEST(AuthServiceClassify, TheUnconfirmedKeywordWinsAndCaseDoesNotMatter) {
  const std::string a(AuthErrorCodes::CodeA), b(AuthErrorCodes::CodeB);
  struct Case {
    std::string text;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"something else", std::nullopt},
      {"error: " + b, b},
      {b + " and " + a, a},
      {engine::text::ToUpper(a), a},
  };
  for (const auto& c : cases) EXPECT_EQ(AuthService::ClassifyFailure(c.text), c.expected) << c.text;
}

TEST(AuthServiceSanitize, LongTextsAreCutAndCredentialsAreNeverEchoed) {
  // The limit itself is still allowed: a text of exactly this length comes back unchanged, and one
  // more character cuts it and adds the dots. The dots come on top of the limit.
  const std::string limit(AuthService::kMaxLoggedFailureLength, 'x');
  EXPECT_EQ(AuthService::SanitizeFailureText(limit), limit);
  EXPECT_EQ(AuthService::SanitizeFailureText(limit + "y"), limit + "...");
  // A cut never splits a character.
  const auto cyrillic = AuthService::SanitizeFailureText(std::string(499, 'x') + "Жж");
  EXPECT_TRUE(engine::text::IsValidUtf8(cyrillic));
  EXPECT_EQ(cyrillic, std::string(499, 'x') + "...");

  const std::string echoed = R"({"Password":"hunter2"})";
  // A text that mentions a password is replaced altogether, not cut. Its length, here 22, is what
  // remains for the log, and the capital letter in the key must not hide it from the check.
  const auto safe = AuthService::SanitizeFailureText(echoed);
  EXPECT_EQ(safe.find("hunter2"), std::string::npos);
  EXPECT_NE(safe.find(std::to_string(echoed.size())), std::string::npos);
  // An empty text still gives something to log, so a failure line never ends in nothing.
  EXPECT_FALSE(AuthService::SanitizeFailureText("").empty());
}

}  // namespace
}  // namespace velmora::testing
