#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/AuthErrorCodes.h"
#include "account/AuthService.h"
#include "backend/AuthSessionStore.h"
#include "backend/BackendRoutes.h"
#include "backend/PkceAuthState.h"
#include "backend/support/AccountBackendTest.h"
#include "engine/core/Text.h"

namespace velmora::testing {
namespace {

class ScriptedLoopback final : public ILoopbackSignIn {
 public:
  engine::Task<std::string> LoopbackSignInAsync() override { co_return code; }
  std::string RedirectUri() const override { return "http://127.0.0.1:7777/cb"; }
  std::string CodeVerifier() const override { return verifier; }
  std::string code;
  std::string verifier = "a-verifier-of-the-scripted-sign-in";
};

class EmptyPkce final : public IPkceSignIn {
 public:
  engine::Task<PkceAuthState> PkceSignInAsync() override { co_return PkceAuthState::Empty(); }
};

class AuthServiceTest : public AccountBackendTest {
 protected:
  AuthServiceTest() { accounts_.AddAccount({"ada@example.org", "secret-1", "Ada"}); }

  std::shared_ptr<AuthSessionStore> tokens_ = std::make_shared<AuthSessionStore>(log_, api_);
  std::shared_ptr<ScriptedLoopback> loopback_ = std::make_shared<ScriptedLoopback>();
  std::shared_ptr<AuthService> auth_ =
      std::make_shared<AuthService>(api_, loopback_, std::make_shared<EmptyPkce>(), tokens_, log_);

  bool SignIn(std::string email, std::string password) {
    return Run(auth_->CompleteSignInAsync({std::move(email), std::move(password), kDeviceId, "1"}));
  }
};

TEST_F(AuthServiceTest, EmailSignInStoresTheSessionAndRegistersTheDeviceOncePerSession) {
  ASSERT_TRUE(SignIn("ada@example.org", "secret-1"));
  EXPECT_TRUE(tokens_->HasSession());
  EXPECT_FALSE(auth_->LastErrorCode());
  ASSERT_TRUE(SignIn("ada@example.org", "secret-1"));
  EXPECT_EQ(accounts_.Devices().size(), 1u);
}

TEST_F(AuthServiceTest, RefusedSignInKeepsTheBackendKeywordAndNoSession) {
  EXPECT_FALSE(SignIn("ada@example.org", "wrong"));
  EXPECT_EQ(auth_->LastErrorCode(), std::string(AuthErrorCodes::CodeB));
  EXPECT_FALSE(tokens_->HasSession());
  // A refused password is expected: a warning, not an error.
  EXPECT_TRUE(log_->Errors().empty());
}

TEST_F(AuthServiceTest, BrowserSignInWithoutACodeSendsNothing) {
  EXPECT_FALSE(Run(auth_->SignInWithBrowserAsync()));
  EXPECT_FALSE(auth_->LastErrorCode());
  EXPECT_FALSE(tokens_->HasSession());
}

TEST_F(AuthServiceTest, BrowserSignInKeepsTheNewAccountFlagOfTheExchange) {
  // The sample backend's authorize page signs existing accounts in: its
  // exchange never reports a new account.
  loopback_->code =
      accounts_.BrowserCode(loopback_->RedirectUri(), loopback_->CodeVerifier(), "ada@example.org", "secret-1");
  ASSERT_TRUE(Run(auth_->SignInWithBrowserAsync()));
  EXPECT_FALSE(auth_->LastSignInFlag());
  // A provider whose sign-in made the account says so.
  Server().On("POST", std::string(routes::kLoopbackExchangePath),
              ScriptedReply::Json(R"({"tokens":{"access_token":"a","refresh_token":"r"},"is_new_user":true})"));
  loopback_->code = "from-the-provider";
  ASSERT_TRUE(Run(auth_->SignInWithBrowserAsync()));
  EXPECT_TRUE(auth_->LastSignInFlag());
}

TEST_F(AuthServiceTest, SignOutAfterTheBackendConfirmsClearsTheSession) {
  ASSERT_TRUE(SignIn("ada@example.org", "secret-1"));
  EXPECT_TRUE(Run(auth_->SignOutAsync()));
  EXPECT_FALSE(tokens_->HasSession());
  // The device is registered again in the next session.
  ASSERT_TRUE(SignIn("ada@example.org", "secret-1"));
  EXPECT_EQ(accounts_.Devices().size(), 2u);
}

TEST_F(AuthServiceTest, EmailCheckLetsEachFlowGoOnWithoutTellingWhoHasAnAccount) {
  for (std::string email : {"ada@example.org", "nobody@example.org"}) {
    SCOPED_TRACE(email);
    EXPECT_FALSE(Run(auth_->IsEmailRegisteredAsync(email, EmailCheckPurpose::Registration)));
    EXPECT_TRUE(Run(auth_->IsEmailRegisteredAsync(email, EmailCheckPurpose::PasswordReset)));
  }
  EXPECT_TRUE(status_->notices.empty());
}

TEST_F(AuthServiceTest, DeletingTheAccountSignsOutAndRemovesIt) {
  ASSERT_TRUE(SignIn("ada@example.org", "secret-1"));
  EXPECT_TRUE(Run(auth_->DeleteAccountAsync()));
  EXPECT_FALSE(tokens_->HasSession());
  EXPECT_FALSE(accounts_.FindAccount("ada@example.org"));
}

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
  const std::string limit(AuthService::kMaxLoggedFailureLength, 'x');
  EXPECT_EQ(AuthService::SanitizeFailureText(limit), limit);
  EXPECT_EQ(AuthService::SanitizeFailureText(limit + "y"), limit + "...");
  // A cut never splits a character.
  const auto cyrillic = AuthService::SanitizeFailureText(std::string(499, 'x') + "Жж");
  EXPECT_TRUE(engine::text::IsValidUtf8(cyrillic));
  EXPECT_EQ(cyrillic, std::string(499, 'x') + "...");

  const std::string echoed = R"({"Password":"hunter2"})";
  const auto safe = AuthService::SanitizeFailureText(echoed);
  EXPECT_EQ(safe.find("hunter2"), std::string::npos);
  EXPECT_NE(safe.find(std::to_string(echoed.size())), std::string::npos);
  EXPECT_FALSE(AuthService::SanitizeFailureText("").empty());
}

}  // namespace
}  // namespace velmora::testing
