// E-mail code requests against the local backend, and the password reset's
// three steps over a scripted authentication service.
#include <gtest/gtest.h>

#include "account/PasswordResetService.h"
#include "account/ProviderTokenExchange.h"
#include "account/support/AccountFakes.h"
#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "backend/ApiHttpClient.h"
#include "backend/BackendApiClient.h"
#include "backend/BackendRoutes.h"
#include "backend/IServerChoice.h"
#include "backend/support/BackendDoubles.h"
#include "support/WebTest.h"
#include "ui/ShellTestSupport.h"

namespace velmora::testing {
namespace {

// Sends the client to one fixed address. BuildUrl joins base and path as they are, so the path has
// to bring its own leading slash. As the address counts as pinned, SelectBaseUrlAsync has nothing
// to choose and completes at once.
class LocalServer final : public IServerChoice {
 public:
  explicit LocalServer(std::string base) : base_(std::move(base)) {}
  std::string BuildUrl(std::string_view path) override { return base_ + std::string(path); }
  std::string GetApiBaseUrl() override { return base_; }
  std::string BaseUrl() override { return base_; }
  bool IsInPrimaryRegion() override { return true; }
  bool IsBaseUrlPinned() override { return true; }
  engine::Task<void> SelectBaseUrlAsync() override { co_return; }

 private:
  std::string base_;
};

// Runs the real code request and the real HTTP layers against the scripted server; only the
// account store, the log and a few collaborators are doubles, so a test can see both what was sent
// and what was kept.
class CodeRequestTest : public WebTest {
 protected:
  // The members' initializers and the WebTest base are done before this body runs, so log_, store_
  // and the server's port can be used here.
  CodeRequestTest() {
    auto http = std::make_shared<ApiHttpClient>(log_, std::make_shared<RecordingStatusPanel>(),
                                                std::make_shared<FakeLocalization>());
    auto settings = std::make_shared<SettingsService>(std::make_shared<SettingsStore>());
    backend_ = std::make_shared<BackendApiClient>(
        http, settings, std::make_shared<LocalServer>("http://127.0.0.1:" + std::to_string(Server().Port())));
    codes_ = std::make_shared<ProviderTokenExchange>(store_, backend_, log_);
  }
  // Waits up to ten seconds, as a real request crosses the loopback connection. Name and password
  // are left absent, not empty, when a test does not give them.
  bool Request(std::string email, SignInProvider purpose, std::optional<std::string> name = std::nullopt,
               std::optional<std::string> password = std::nullopt) {
    auto task = codes_->RequestEmailCodeAsync(std::move(email), purpose, std::move(name), std::move(password));
    Await(task, 10.0);
    return task.Result();
  }

  // The code request's own line (the request layer writes its own too).
  std::optional<RecordingLog::Line> CodeLine() const {
    // Returns the first match, so a test that makes several requests has to clear the log before
    // each, or it would read the line of an earlier one.
    for (const auto& line : log_->lines) {
      if (line.message.find("e-mail code request") != std::string::npos) return line;
    }
    return std::nullopt;
  }

  std::shared_ptr<RecordingLog> log_ = std::make_shared<RecordingLog>();
  std::shared_ptr<MemoryAccountStore> store_ = std::make_shared<MemoryAccountStore>();
  std::shared_ptr<BackendApiClient> backend_;
  std::shared_ptr<ProviderTokenExchange> codes_;
};

// The purpose decides both the stored word and the route: Email gives "registration" and the
// registration path, PasswordReset gives "reset" and the reset path. The store keeps the address
// with its leading blank, and an absent name or password is kept as an empty text.
TEST_F(CodeRequestTest, ARegistrationCodeIsRequestedForTheAddressAsGivenAfterThePendingFlowIsKept) {
  Server().On("POST", std::string(routes::kRegistrationCodePath), ScriptedReply::Json(R"({"success":true})"));
  EXPECT_TRUE(Request(" ada@example.org", SignInProvider::Email));
  EXPECT_EQ(store_->purpose, "registration");
  EXPECT_EQ(store_->email, " ada@example.org");
  EXPECT_EQ(store_->name, "");
  EXPECT_EQ(store_->password, "");
  ASSERT_EQ(Server().Requests().size(), 1u);
  EXPECT_NE(Server().LastRequest().body.find("ada@example.org"), std::string::npos);

  Server().On("POST", std::string(routes::kResetCodePath), ScriptedReply::Json(R"({"success":true})"));
  EXPECT_TRUE(Request("ada@example.org", SignInProvider::PasswordReset));
  EXPECT_EQ(store_->purpose, "reset");
  EXPECT_EQ(Server().LastRequest().path, routes::kResetCodePath);
}

// Name and password are given, so the blank address alone is the reason for the refusal. The count
// of saves shows that it comes before the pending flow is written, so a flow already pending would
// not be overwritten.
TEST_F(CodeRequestTest, ABlankAddressSendsAndStoresNothing) {
  EXPECT_FALSE(Request("  \t", SignInProvider::Email, "Ada", "pw"));
  EXPECT_EQ(store_->saves, 0);
  EXPECT_TRUE(Server().Requests().empty());
}

// The server's own failures, 503 and 500, are errors; 404 and 400, which refuse the request
// itself, are warnings. The status has to appear in the line.
TEST_F(CodeRequestTest, RefusalsAreLoggedAtTheirLevelWithoutTheCredentials) {
  struct Case {
    int status;
    bool error;
  };
  for (const Case& c : {Case{503, true}, Case{404, false}, Case{400, false}, Case{500, true}}) {
    Server().On("POST", std::string(routes::kRegistrationCodePath), ScriptedReply::Status(c.status));
    log_->lines.clear();
    EXPECT_FALSE(Request("ada@example.org", SignInProvider::Email, "Ada", "s3cret-pass"));
    auto line = CodeLine();
    ASSERT_TRUE(line) << c.status;
    EXPECT_EQ(line->level, c.error ? LevelWords::Error : LevelWords::Warning) << c.status;
    EXPECT_NE(line->message.find(std::to_string(c.status)), std::string::npos);
    // Looks through every line, the request layer's included, since the password travels through
    // that layer as well.
    for (const auto& written : log_->lines) EXPECT_EQ(written.message.find("s3cret-pass"), std::string::npos);
  }
  // An answer that cannot be read is of the exception kind: an error whatever its status.
  Server().On("POST", std::string(routes::kRegistrationCodePath), ScriptedReply::Json("not json", 200));
  log_->lines.clear();
  EXPECT_FALSE(Request("ada@example.org", SignInProvider::Email));
  ASSERT_TRUE(CodeLine());
  EXPECT_EQ(CodeLine()->level, LevelWords::Error);
}

// Tests the real PasswordResetService over doubles. reset_ has to stay the last member: members
// are initialized in the order of their declaration, and it takes the five before it.
class PasswordResetTest : public EngineTest {
 protected:
  // Stands in for the code request. The address is recorded before the outcome is decided, so
  // failed requests are counted too, and failure takes precedence over sent. Both flags are read
  // at each call and can be changed between requests.
  class RecordingCodes final : public IProviderTokenExchange {
   public:
    engine::Task<bool> RequestEmailCodeAsync(std::string email, SignInProvider purpose, std::optional<std::string>,
                                             std::optional<std::string>) override {
      requests.push_back(email);
      // Checked inside the double, so every test that requests a code also checks that the reset
      // service asks with the reset purpose.
      EXPECT_EQ(purpose, SignInProvider::PasswordReset);
      if (failure) throw std::runtime_error("connection reset");
      co_return sent;
    }
    std::vector<std::string> requests;
    bool sent = true;
    bool failure = false;
  };

  // Gives the task one second to complete before its result is taken; nothing here leaves the
  // process, so the long wait of the web tests is not needed.
  template <class T>
  T Run(engine::Task<T> task) {
    EXPECT_TRUE(Until([&] { return task.IsCompleted(); }, 1.0));
    return task.Result();
  }

  std::shared_ptr<RecordingLog> log_ = std::make_shared<RecordingLog>();
  std::shared_ptr<FakeAuthService> auth_ = std::make_shared<FakeAuthService>();
  std::shared_ptr<FakeAccountFacade> account_ = std::make_shared<FakeAccountFacade>();
  std::shared_ptr<RecordingCodes> codes_ = std::make_shared<RecordingCodes>();
  std::shared_ptr<MemoryAccountStore> store_ = std::make_shared<MemoryAccountStore>();
  PasswordResetService reset_{auth_, account_, codes_, store_, log_};
};

// Walks through the outcomes in the order the service meets them: address not registered, code not
// sent, exception thrown. The exception comes back as a failure value instead of reaching the
// caller, and it accounts for the single error line; the two ordinary refusals log none.
TEST_F(PasswordResetTest, TheCodeRequestNeedsARegisteredAddress) {
  auto sent = Run(reset_.RequestResetAsync("ada@example.org"));
  EXPECT_TRUE(sent.Succeeded());
  auth_->registered = false;
  auto unknown = Run(reset_.RequestResetAsync("bob@example.org"));
  EXPECT_EQ(unknown.Failure(), ResetRequestFailure::NotRegistered);
  EXPECT_EQ(codes_->requests, (std::vector<std::string>{"ada@example.org"})) << "nothing asked for the unknown one";
  // Has to be restored, as an unregistered address ends the request before the sending is tried
  // and would hide the next two cases.
  auth_->registered = true;
  codes_->sent = false;
  EXPECT_EQ(Run(reset_.RequestResetAsync("ada@example.org")).Failure(), ResetRequestFailure::SendFailed);
  codes_->failure = true;
  EXPECT_EQ(Run(reset_.RequestResetAsync("ada@example.org")).Failure(), ResetRequestFailure::Exception);
  EXPECT_EQ(log_->Errors().size(), 1u);
}

// The steps share only store_: the check needs the pending e-mail and leaves the accepted code
// there, and the new password is sent with both. Without an e-mail the service stops before it
// asks the authentication service, so resets stays empty.
TEST_F(PasswordResetTest, AnAcceptedCodeIsKeptForTheNewPasswordWhichSignsIn) {
  EXPECT_EQ(Run(reset_.VerifyCodeAsync("1234")).Failure(), CodeCheckFailure::MissingInput) << "no pending e-mail";
  EXPECT_TRUE(auth_->resets.empty());
  store_->email = "ada@example.org";
  auth_->codeAccepted = false;
  EXPECT_EQ(Run(reset_.VerifyCodeAsync("1234")).Failure(), CodeCheckFailure::Rejected);
  auth_->codeAccepted = true;
  EXPECT_TRUE(Run(reset_.VerifyCodeAsync("1234")).Succeeded());
  EXPECT_EQ(store_->code, "1234");
  // Checking a code and setting the password use the same reset call. Without a new password it
  // only checks the code; with one, it changes the password.
  EXPECT_FALSE(auth_->resets.back().NewPassword.has_value());

  // Queues the answer for the sign-in that follows the reset, which has to use the stored address
  // and the password just set.
  account_->results.push_back(SignInResult(true, SignInFailureKind::None));
  EXPECT_TRUE(Run(reset_.SetNewPasswordAsync("n3w-password")).Succeeded());
  EXPECT_EQ(auth_->resets.back().NewPassword, "n3w-password");
  EXPECT_EQ(auth_->resets.back().Code, "1234");
  EXPECT_EQ(account_->emails.back(), (std::pair<std::string, std::string>{"ada@example.org", "n3w-password"}));
  // The code is spent: a second try needs a new one.
  EXPECT_EQ(Run(reset_.SetNewPasswordAsync("n3w-password")).Failure(), NewPasswordFailure::MissingInput);
}

// No sign-in result is queued this time. The password has been changed by then, so reporting a
// failure would mislead the user; the failed sign-in leaves just a warning, and the code is spent
// all the same.
TEST_F(PasswordResetTest, AFailedSignInAfterTheResetStillReportsTheChangedPassword) {
  store_->email = "ada@example.org";
  store_->code = "  ";  // blanks count as a code here
  // A blank password is refused although a code is there, and the code is kept: the next call
  // still succeeds with it.
  EXPECT_EQ(Run(reset_.SetNewPasswordAsync(" \t")).Failure(), NewPasswordFailure::MissingInput);
  auto result = Run(reset_.SetNewPasswordAsync("n3w-password"));
  EXPECT_TRUE(result.Succeeded());
  EXPECT_EQ(auth_->resets.back().NewPassword, "n3w-password");
  // One entry after two calls: the blank password was refused before the address was looked up.
  EXPECT_EQ(auth_->emailChecks, (std::vector<std::string>{"ada@example.org"}));
  EXPECT_EQ(store_->code, "");
  EXPECT_EQ(log_->Warnings().size(), 1u);
  // The call before emptied the code. Address and code are both set again, so that the missing
  // registration is the only reason left to refuse.
  store_->email = "ada@example.org";
  store_->code = "5678";
  auth_->registered = false;
  EXPECT_EQ(Run(reset_.SetNewPasswordAsync("n3w-password")).Failure(), NewPasswordFailure::NotRegistered);
}

}  // namespace
}  // namespace velmora::testing
