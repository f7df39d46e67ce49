#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/BackendRoutes.h"
#include "engine/core/Crypto.h"
#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "engine/web/Url.h"
#include "sample_backend/server/AccountService.h"
#include "sample_backend/server/AccountWords.h"
#include "support/TempDir.h"

namespace velmora::sample_backend {
namespace {

using engine::json::Json;
namespace crypto = engine::crypto;

// The account routes over a store in a temporary folder, on a clock the test sets.
class AccountServiceTest : public ::testing::Test {
 protected:
  AccountServiceTest() {
    policy_.accessTokenSeconds = 60;
    policy_.codeSeconds = 600;
    policy_.maxWrongCodeTries = 3;
    service_ = std::make_unique<AccountService>(
        store_, hasher_, signer_, policy_, [this] { return now_; },
        [this](std::string_view line) { log_.emplace_back(line); });
  }

  RouteResponse Send(std::string method, std::string_view path, std::string body, std::string token = {}) {
    RouteRequest request{std::move(method), std::string(path), {}, {}, std::move(body), {}};
    if (!token.empty()) request.headers.emplace(std::string(routes::kAuthorizationHeader), "Bearer " + token);
    auto response = service_->Route(request);
    EXPECT_TRUE(response) << path;
    return response.value_or(RouteResponse::Empty(599));
  }
  RouteResponse Post(std::string_view path, const Json& body, std::string token = {}) {
    return Send("POST", path, body.dump(), std::move(token));
  }

  // The code the operator log shows last for an address (as the server writes it).
  std::string LastCode(std::string_view email) {
    auto marker = engine::text::ToLower(engine::text::Trim(email)) + ": ";
    for (auto line = log_.rbegin(); line != log_.rend(); ++line) {
      auto at = line->find(marker);
      if (at != std::string::npos) return line->substr(at + marker.size());
    }
    ADD_FAILURE() << "no code for " << email;
    return {};
  }

  // Registers and confirms an account through the code route; answers its e-mail.
  std::string Register(std::string email = "ann@example.org", std::string password = "secret1") {
    EXPECT_EQ(Post(routes::kRegistrationCodePath, {{"address", email}, {"language", "en"}}).status, 200);
    auto code = LastCode(email);
    auto reply = Post(routes::kRegisterWithCodePath,
                      {{"email", email}, {"password", password}, {"name", "Ann"}, {"code", code}});
    EXPECT_EQ(reply.status, 200) << reply.body;
    return email;
  }

  Json SignIn(std::string email = "ann@example.org", std::string password = "secret1") {
    auto reply = Post(routes::kSignInPath, {{"email", email}, {"password", password}});
    EXPECT_EQ(reply.status, 200) << reply.body;
    return Json::parse(reply.body)["tokens"];
  }

  static std::string MessageOf(const RouteResponse& response) {
    return Json::parse(response.body).value("message", std::string());
  }

  testing::TempDir dir_{"velmora-accounts"};
  AccountStore store_{dir_ / "accounts.sqlite"};
  PasswordHasher hasher_{100};
  TokenSigner signer_{crypto::Bytes(32, 3)};
  AccountPolicy policy_;
  std::int64_t now_ = 1'000'000;
  std::vector<std::string> log_;
  std::unique_ptr<AccountService> service_;
};

TEST_F(AccountServiceTest, RegisteredAccountSignsInAndReadsItsProfile) {
  Register("Ann@Example.org ");
  auto tokens = SignIn("ann@example.org");
  auto profile = Send("GET", routes::kProfilePath, "", tokens["access_token"]);
  ASSERT_EQ(profile.status, 200);
  EXPECT_EQ(Json::parse(profile.body)["email"], "ann@example.org");
  // Only the hash is stored.
  auto account = store_.FindByEmail("ann@example.org");
  ASSERT_TRUE(account);
  EXPECT_EQ(account->passwordHash.find("secret1"), std::string::npos);
  EXPECT_TRUE(hasher_.Verify("secret1", account->passwordHash));
}

TEST_F(AccountServiceTest, SignInRefusesWrongPasswordsAndUnconfirmedAccounts) {
  Register();
  auto wrong = Post(routes::kSignInPath, {{"email", "ann@example.org"}, {"password", "secret2"}});
  EXPECT_EQ(wrong.status, 401);
  EXPECT_EQ(MessageOf(wrong), routes::keywords::kInvalidCredentials);
  auto unknown = Post(routes::kSignInPath, {{"email", "bob@example.org"}, {"password", "secret1"}});
  EXPECT_EQ(unknown.status, 401);

  // Registered without a code: unconfirmed until the code is confirmed.
  ASSERT_EQ(Post(routes::kRegisterPath, {{"email", "eve@example.org"}, {"password", "secret3"}}).status, 200);
  auto unconfirmed = Post(routes::kSignInPath, {{"email", "eve@example.org"}, {"password", "secret3"}});
  EXPECT_EQ(unconfirmed.status, 403);
  EXPECT_EQ(MessageOf(unconfirmed), routes::keywords::kEmailNotConfirmed);
  ASSERT_EQ(Post(routes::kCodeConfirmationPath, {{"address", "eve@example.org"}, {"code", LastCode("eve@example.org")}})
                .status,
            200);
  SignIn("eve@example.org", "secret3");
}

TEST_F(AccountServiceTest, CodesAreSingleUseExpireAndAllowFewWrongTries) {
  ASSERT_EQ(Post(routes::kRegistrationCodePath, {{"address", "ann@example.org"}}).status, 200);
  auto code = LastCode("ann@example.org");
  auto wrongCode = code == "0000" ? std::string("1111") : std::string("0000");
  Json body = {{"email", "ann@example.org"}, {"password", "secret1"}, {"code", wrongCode}};
  EXPECT_EQ(Post(routes::kRegisterWithCodePath, body).status, 400);
  EXPECT_EQ(Post(routes::kRegisterWithCodePath, body).status, 400);
  // The third wrong try of three ends the code: the right one no longer works.
  EXPECT_EQ(Post(routes::kRegisterWithCodePath, body).status, 429);
  body["code"] = code;
  EXPECT_EQ(MessageOf(Post(routes::kRegisterWithCodePath, body)), "code_missing");

  // A fresh code works once, and not twice.
  ASSERT_EQ(Post(routes::kRegistrationCodePath, {{"address", "ann@example.org"}}).status, 200);
  body["code"] = LastCode("ann@example.org");
  EXPECT_EQ(Post(routes::kRegisterWithCodePath, body).status, 200);
  EXPECT_EQ(Post(routes::kRegisterWithCodePath, body).status, 409);

  // A code is good until its last second.
  ASSERT_EQ(Post(routes::kRegistrationCodePath, {{"address", "bob@example.org"}}).status, 200);
  Json bob = {{"email", "bob@example.org"}, {"password", "secret1"}, {"code", LastCode("bob@example.org")}};
  now_ += policy_.codeSeconds;
  EXPECT_EQ(MessageOf(Post(routes::kRegisterWithCodePath, bob)), "code_expired");
  EXPECT_EQ(store_.CountAccounts(), 1);
}

TEST_F(AccountServiceTest, ExpiredAccessTokenIsRefusedAndTheRefreshTokenWorksOnce) {
  Register();
  auto tokens = SignIn();
  std::string access = tokens["access_token"];
  std::string refresh = tokens["refresh_token"];
  now_ += policy_.accessTokenSeconds - 1;
  EXPECT_EQ(Send("GET", routes::kProfilePath, "", access).status, 200);
  now_ += 1;
  EXPECT_EQ(Send("GET", routes::kProfilePath, "", access).status, 401);

  auto renewed = Post(routes::kRefreshPath, {{"refresh_token", refresh}});
  ASSERT_EQ(renewed.status, 200);
  auto pair = Json::parse(renewed.body);
  EXPECT_EQ(Send("GET", routes::kProfilePath, "", pair["access_token"]).status, 200);
  EXPECT_EQ(Post(routes::kRefreshPath, {{"refresh_token", refresh}}).status, 401);

  // Signing out ends the new refresh token too.
  EXPECT_EQ(Post(routes::kSignOutPath, {{"refresh_token", pair["refresh_token"]}}).status, 204);
  EXPECT_EQ(Post(routes::kRefreshPath, {{"refresh_token", pair["refresh_token"]}}).status, 401);
}

TEST_F(AccountServiceTest, PasswordResetChecksTheCodeThenSetsThePasswordAndEndsSessions) {
  Register();
  std::string refresh = SignIn()["refresh_token"];
  ASSERT_EQ(Post(routes::kResetCodePath, {{"address", "ann@example.org"}}).status, 200);
  auto code = LastCode("ann@example.org");
  // Checking alone keeps the code for the step that sets the password.
  EXPECT_EQ(Post(routes::kCodeConfirmationPath, {{"address", "ann@example.org"}, {"code", code}}).status, 200);
  EXPECT_EQ(Post(routes::kCodeConfirmationPath,
                 {{"address", "ann@example.org"}, {"code", code}, {"new_password", "newpass1"}})
                .status,
            200);
  EXPECT_EQ(Post(routes::kCodeConfirmationPath,
                 {{"address", "ann@example.org"}, {"code", code}, {"new_password", "again11"}})
                .status,
            400);
  EXPECT_EQ(Post(routes::kSignInPath, {{"email", "ann@example.org"}, {"password", "secret1"}}).status, 401);
  SignIn("ann@example.org", "newpass1");
  EXPECT_EQ(Post(routes::kRefreshPath, {{"refresh_token", refresh}}).status, 401);
}

TEST_F(AccountServiceTest, BadInputGetsAClearStatusAndStoresNothing) {
  struct Case {
    std::string path;
    std::string body;
    int status;
  };
  const Case cases[] = {
      {std::string(routes::kRegisterPath), "{not json", 400},
      {std::string(routes::kRegisterPath), "[1,2]", 400},
      {std::string(routes::kRegisterPath), R"({"password":"secret1"})", 400},
      {std::string(routes::kRegisterPath), R"({"email":"no-at-sign","password":"secret1"})", 400},
      {std::string(routes::kRegisterPath), R"({"email":"a@b.c","password":"short"})", 400},
      {std::string(routes::kRegisterPath), R"({"email":"a@b.c","password":12345678})", 400},
      {std::string(routes::kRegisterWithCodePath), R"({"email":"a@b.c","password":"secret1","code":"12345"})", 400},
      {std::string(routes::kRegisterWithCodePath), R"({"email":"a@b.c","password":"secret1","code":"1234"})", 400},
      {std::string(routes::kSignInPath), "", 400},
      {std::string(routes::kRefreshPath), R"({"refresh_token":""})", 400},
      {std::string(routes::kRefreshPath), R"({"refresh_token":"forged"})", 401},
      {std::string(routes::kCodeConfirmationPath), R"({"address":"a@b.c","code":"12"})", 400},
  };
  for (const auto& item : cases) {
    auto reply = Send("POST", item.path, item.body);
    EXPECT_EQ(reply.status, item.status) << item.path << " " << item.body;
    EXPECT_FALSE(MessageOf(reply).empty()) << item.path << " " << item.body;
  }
  EXPECT_EQ(store_.CountAccounts(), 0);
}

TEST_F(AccountServiceTest, AuthenticatedRoutesRefuseMissingForgedAndDeletedAccountsTokens) {
  Register();
  std::string access = SignIn()["access_token"];
  auto forged = TokenSigner(crypto::Bytes(32, 4)).Issue(1, now_, 60);
  EXPECT_EQ(Send("GET", routes::kProfilePath, "").status, 401);
  EXPECT_EQ(Send("GET", routes::kProfilePath, "", forged).status, 401);
  EXPECT_EQ(Send("PATCH", routes::kCountryPath, R"({"country":"DE"})", access).status, 200);
  EXPECT_EQ(store_.FindByEmail("ann@example.org")->country, "DE");
  EXPECT_EQ(Send("DELETE", routes::kProfilePath, "", access).status, 200);
  EXPECT_EQ(store_.CountAccounts(), 0);
  EXPECT_EQ(Send("GET", routes::kProfilePath, "", access).status, 401);
}

// The browser sign-in: the authorize form posts back, the browser is sent to
// the loopback address with the code and the state, and the code is
// exchanged once, with the PKCE verifier when a challenge was given.
TEST_F(AccountServiceTest, BrowserSignInChecksRedirectStateAndVerifier) {
  Register();
  auto verifier = crypto::Base64UrlEncode(crypto::RandomBytes(32));
  auto challenge = crypto::Base64UrlEncode(crypto::Sha256(verifier));
  const std::string redirect = "http://127.0.0.1:5151/callback/";
  auto submit = [&](std::string redirectUri, std::string password) {
    auto form = engine::url::BuildQuery({{"redirect_uri", redirectUri}, {"state", "s-1"},
                                         {"code_challenge", challenge}, {"code_challenge_method", "S256"},
                                         {"email", "ann@example.org"}, {"password", password}});
    return Send("POST", words::kAuthorizePath, form);
  };
  EXPECT_EQ(submit("http://evil.example/", "secret1").status, 400);
  EXPECT_EQ(submit(redirect, "wrong11").status, 401);
  auto page = submit(redirect, "secret1");
  ASSERT_EQ(page.status, 302);
  ASSERT_EQ(page.headers.size(), 1u);
  auto location = page.headers[0].second;
  ASSERT_TRUE(location.starts_with(redirect + "?"));
  auto query = engine::url::ParseQuery(location.substr(redirect.size() + 1));
  ASSERT_EQ(query.size(), 2u);
  EXPECT_EQ(query[1], (std::pair<std::string, std::string>("state", "s-1")));
  auto code = query[0].second;

  Json exchange = {{"code", code}, {"redirect_uri", redirect}, {"code_verifier", "not-the-verifier"}};
  EXPECT_EQ(Post(routes::kAuthorizationCodeExchangePath, exchange).status, 400);
  // The failed exchange used the code up.
  exchange["code_verifier"] = verifier;
  EXPECT_EQ(Post(routes::kAuthorizationCodeExchangePath, exchange).status, 400);

  query = engine::url::ParseQuery(submit(redirect, "secret1").headers[0].second.substr(redirect.size() + 1));
  exchange["code"] = query[0].second;
  auto session = Post(routes::kAuthorizationCodeExchangePath, exchange);
  ASSERT_EQ(session.status, 200) << session.body;
  EXPECT_EQ(Send("GET", routes::kProfilePath, "", Json::parse(session.body)["tokens"]["access_token"]).status, 200);
  EXPECT_EQ(Post(routes::kAuthorizationCodeExchangePath, exchange).status, 400);
}

}  // namespace
}  // namespace velmora::sample_backend
