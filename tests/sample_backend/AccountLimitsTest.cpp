// The account routes of the server object over loopback, on the test's clock:
// guessing codes and passwords, sessions that end, registrations that block
// nobody, and the rows nobody comes back for.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "backend/AccountBodies.h"
#include "backend/AccountReplies.h"
#include "backend/BackendRoutes.h"
#include "engine/core/Json.h"
#include "sample_backend/support/LoopbackBackend.h"
#include "sample_backend/support/RawHttp.h"
#include "support/TempDir.h"

namespace velmora::testing {
namespace {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;

class AccountLimitsTest : public ::testing::Test {
 protected:
  // From a loopback address over HTTP; from any other address as the HTTP
  // layer hands on the request of a peer elsewhere.
  RawReply Send(const std::string& method, std::string_view path, const std::string& body = {},
                const std::string& token = {}, const std::string& from = "127.0.0.1") {
    RawHttp::Headers headers = {{"Content-Type", "application/json"}};
    if (!token.empty()) headers.emplace_back("Authorization", "Bearer " + token);
    if (from.starts_with("127.")) {
      RawHttp http(backend_.Port(), from);
      return http.Request(method, std::string(path), body, headers);
    }
    sample_backend::RouteRequest request;
    request.method = method;
    request.path = std::string(path);
    for (const auto& [name, value] : headers) request.headers.emplace(name, value);
    request.body = body;
    request.clientAddress = from;
    auto answer = backend_.Server().Handle(request);
    return RawReply{answer.status, {}, answer.body};
  }
  template <class Body>
  RawReply Post(std::string_view path, const Body& body, const std::string& from = "127.0.0.1") {
    return Send("POST", path, engine::json::Serialize(body), {}, from);
  }
  int ProfileStatus(const std::string& token) { return Send("GET", routes::kProfilePath, {}, token).status; }

  void Register(const std::string& email, const std::string& password) {
    ASSERT_EQ(Post(routes::kRegistrationCodePath, CodeRequestBody{email, "en"}).status, 200);
    ASSERT_EQ(Post(routes::kRegisterWithCodePath,
                   RegistrationWithCodeBody{email, password, "", backend_.LastCode(email), "", "", ""})
                  .status,
              200);
  }
  RefreshTokenResponse SignIn(const std::string& email, const std::string& password) {
    auto reply = Post(routes::kSignInPath, SignInBody{email, password, "", "", ""});
    EXPECT_EQ(reply.status, 200) << reply.body;
    auto session = engine::json::TryDeserialize<TokenPairResponse>(reply.body);
    return session && session->Tokens ? *session->Tokens : RefreshTokenResponse{};
  }
  // A code that is not the given one.
  static std::string OtherCode(const std::string& code) {
    char text[8];
    std::snprintf(text, sizeof text, "%04d", (std::stoi(code) + 1) % 10000);
    return text;
  }

  TempDir dir_{"velmora-account-limits"};
  LoopbackBackend backend_{LoopbackBackend::Options(dir_ / "data")};
};

// A new code does not give a guesser new tries: an address has ten wrong
// tries a day, whatever codes it was sent, so the right code of the next one
// is refused too; a day later the owner's code works again.
TEST_F(AccountLimitsTest, CodeGuessesAreCountedPerAddressAcrossNewCodes) {
  Register("ann@example.org", "secret1");
  struct Flow {
    std::string name;
    std::string email;
    std::string_view requestPath;
    std::function<RawReply(const std::string& code)> check;
  };
  const Flow flows[] = {
      {"reset", "ann@example.org", routes::kResetCodePath,
       [&](const std::string& code) {
         return Post(routes::kCodeConfirmationPath, NewPasswordBody{"ann@example.org", code, "newpass1"});
       }},
      {"registration", "bob@example.org", routes::kRegistrationCodePath,
       [&](const std::string& code) {
         return Post(routes::kRegisterWithCodePath,
                     RegistrationWithCodeBody{"bob@example.org", "secret2", "", code, "", "", ""});
       }},
  };
  for (const auto& flow : flows) {
    SCOPED_TRACE(flow.name);
    for (int round = 0; round < 2; ++round) {
      ASSERT_EQ(Post(flow.requestPath, CodeRequestBody{flow.email, "en"}).status, 200);
      auto wrong = OtherCode(backend_.LastCode(flow.email));
      // Five wrong tries end a code; the fifth is refused as too many.
      for (int i = 0; i < 5; ++i) EXPECT_EQ(flow.check(wrong).status, i < 4 ? 400 : 429) << round << " " << i;
    }
    ASSERT_EQ(Post(flow.requestPath, CodeRequestBody{flow.email, "en"}).status, 200);
    EXPECT_EQ(flow.check(backend_.LastCode(flow.email)).status, 429);
    backend_.AdvanceSeconds(kDay);
    ASSERT_EQ(Post(flow.requestPath, CodeRequestBody{flow.email, "en"}).status, 200);
    EXPECT_EQ(flow.check(backend_.LastCode(flow.email)).status, 200);
  }
  EXPECT_EQ(SignIn("ann@example.org", "newpass1").AccessToken.empty(), false);
}

// Every code request is a mail: an address may be sent five an hour, by
// anyone; a client elsewhere may ask for twenty an hour, whichever addresses
// it names, while peers on loopback (which share one address) are not
// counted as one client.
TEST_F(AccountLimitsTest, CodeRequestsAreLimitedPerAddressAndPerClient) {
  for (int i = 0; i < 5; ++i) {
    auto path = i % 2 ? routes::kResetCodePath : routes::kRegistrationCodePath;
    EXPECT_EQ(Post(path, CodeRequestBody{"ann@example.org", "en"}).status, 200) << i;
  }
  EXPECT_EQ(Post(routes::kResetCodePath, CodeRequestBody{"ann@example.org", "en"}).status, 429);
  EXPECT_EQ(Post(routes::kResetCodePath, CodeRequestBody{"ann@example.org", "en"}, "192.0.2.2").status, 429);
  for (int i = 0; i < 20; ++i) {
    auto email = "user" + std::to_string(i) + "@example.org";
    EXPECT_EQ(Post(routes::kResetCodePath, CodeRequestBody{email, "en"}, "192.0.2.1").status, 200) << email;
  }
  EXPECT_EQ(Post(routes::kResetCodePath, CodeRequestBody{"last@example.org", "en"}, "192.0.2.1").status, 429);
  EXPECT_EQ(Post(routes::kResetCodePath, CodeRequestBody{"last@example.org", "en"}, "192.0.2.2").status, 200);
  for (int i = 0; i < 25; ++i) {
    auto email = "local" + std::to_string(i) + "@example.org";
    EXPECT_EQ(Post(routes::kRegistrationCodePath, CodeRequestBody{email, "en"}).status, 200) << email;
  }
  backend_.AdvanceSeconds(kHour);
  EXPECT_EQ(Post(routes::kResetCodePath, CodeRequestBody{"ann@example.org", "en"}).status, 200);
  EXPECT_EQ(Post(routes::kResetCodePath, CodeRequestBody{"again@example.org", "en"}, "192.0.2.1").status, 200);
}

// Twenty wrong passwords for an address, from any clients, stop its sign-in
// for a quarter of an hour, also with the right one; an unknown address is
// limited alike. One client elsewhere may try thirty wrong ones in all;
// peers on loopback are not counted as one client, so wrong guesses for
// made-up addresses lock no local user out.
TEST_F(AccountLimitsTest, PasswordGuessesAreLimitedPerAddressAndPerClient) {
  Register("ann@example.org", "secret1");
  Register("bob@example.org", "secret2");
  for (std::string email : {"ann@example.org", "nobody@example.org"}) {
    SCOPED_TRACE(email);
    for (int i = 0; i < 20; ++i) {
      auto from = i % 2 ? "127.0.0.1" : "192.0.2.3";
      EXPECT_EQ(Post(routes::kSignInPath, SignInBody{email, "wrong-" + std::to_string(i), "", "", ""}, from).status,
                401);
    }
    EXPECT_EQ(Post(routes::kSignInPath, SignInBody{email, "secret1", "", "", ""}, "192.0.2.5").status, 429);
    EXPECT_EQ(Post(routes::kSignInPath, SignInBody{email, "secret1", "", "", ""}).status, 429);
  }
  for (int i = 0; i < 30; ++i) {
    auto email = "guess" + std::to_string(i) + "@example.org";
    EXPECT_EQ(Post(routes::kSignInPath, SignInBody{email, "wrong", "", "", ""}, "192.0.2.4").status, 401) << i;
  }
  EXPECT_EQ(Post(routes::kSignInPath, SignInBody{"bob@example.org", "secret2", "", "", ""}, "192.0.2.4").status, 429);
  for (int i = 0; i < 40; ++i) {
    auto email = "made-up" + std::to_string(i) + "@example.org";
    EXPECT_EQ(Post(routes::kSignInPath, SignInBody{email, "wrong", "", "", ""}).status, 401) << i;
  }
  EXPECT_FALSE(SignIn("bob@example.org", "secret2").AccessToken.empty());
  backend_.AdvanceSeconds(15 * 60);
  EXPECT_FALSE(SignIn("ann@example.org", "secret1").AccessToken.empty());
}

// An access token lasts as long as its session: sign-out ends that session
// only, a replayed refresh token ends the session it came from (the thief's
// and the owner's tokens alike), and a password reset ends every session.
TEST_F(AccountLimitsTest, SignOutAReplayedRefreshTokenAndAPasswordResetEndSessions) {
  Register("ann@example.org", "secret1");
  auto first = SignIn("ann@example.org", "secret1");
  auto second = SignIn("ann@example.org", "secret1");
  ASSERT_EQ(ProfileStatus(first.AccessToken), 200);
  EXPECT_EQ(Post(routes::kSignOutPath, SignOutBody{first.RefreshToken}).status, 204);
  EXPECT_EQ(ProfileStatus(first.AccessToken), 401);
  EXPECT_EQ(ProfileStatus(second.AccessToken), 200);

  auto renewed = Post(routes::kRefreshPath, RefreshBody{second.RefreshToken, {}, {}});
  ASSERT_EQ(renewed.status, 200);
  auto pair = engine::json::Deserialize<RefreshTokenResponse>(renewed.body);
  EXPECT_EQ(ProfileStatus(pair.AccessToken), 200);
  EXPECT_EQ(Post(routes::kRefreshPath, RefreshBody{second.RefreshToken, {}, {}}).status, 401);
  EXPECT_EQ(ProfileStatus(pair.AccessToken), 401);
  EXPECT_EQ(Post(routes::kRefreshPath, RefreshBody{pair.RefreshToken, {}, {}}).status, 401);

  auto third = SignIn("ann@example.org", "secret1");
  auto fourth = SignIn("ann@example.org", "secret1");
  ASSERT_EQ(Post(routes::kResetCodePath, CodeRequestBody{"ann@example.org", "en"}).status, 200);
  ASSERT_EQ(Post(routes::kCodeConfirmationPath,
                 NewPasswordBody{"ann@example.org", backend_.LastCode("ann@example.org"), "newpass1"})
                .status,
            200);
  EXPECT_EQ(ProfileStatus(third.AccessToken), 401);
  EXPECT_EQ(ProfileStatus(fourth.AccessToken), 401);
  EXPECT_EQ(ProfileStatus(SignIn("ann@example.org", "newpass1").AccessToken), 200);
}

// A registration without a code keeps no account until its code comes back:
// an outsider's registration of somebody's address does not stop the
// owner's, and a taken address answers as a free one (only the code, which
// reaches the owner, tells that it is taken).
TEST_F(AccountLimitsTest, ARegistrationWithoutACodeBlocksNobodyAndAnswersAlikeForATakenAddress) {
  const std::string owner = "owner@example.org";
  EXPECT_EQ(Post(routes::kRegisterPath, RegistrationBody{owner, "outsider1", "Eve", "", "", ""}).status, 200);
  EXPECT_EQ(Post(routes::kSignInPath, SignInBody{owner, "outsider1", "", "", ""}).status, 403);
  EXPECT_EQ(Post(routes::kRegisterPath, RegistrationBody{owner, "owner-pass", "Ann", "", "", ""}).status, 200);
  EXPECT_EQ(Post(routes::kCodeConfirmationPath, CodeConfirmationBody{owner, backend_.LastCode(owner)}).status, 200);
  EXPECT_FALSE(SignIn(owner, "owner-pass").AccessToken.empty());
  EXPECT_EQ(Post(routes::kSignInPath, SignInBody{owner, "outsider1", "", "", ""}).status, 401);

  auto again = Post(routes::kRegisterPath, RegistrationBody{owner, "another1", "Eve", "", "", ""});
  auto fresh = Post(routes::kRegisterPath, RegistrationBody{"free@example.org", "another1", "Eve", "", "", ""});
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(again.status, fresh.status);
  EXPECT_EQ(again.body, fresh.body);
  EXPECT_TRUE(backend_.LogHas(owner + ", which has an account already"));
  auto taken = Post(routes::kCodeConfirmationPath, CodeConfirmationBody{owner, backend_.LastCode(owner)});
  EXPECT_EQ(taken.status, 409);
  EXPECT_NE(taken.body.find(routes::keywords::kEmailTaken), std::string::npos);
  EXPECT_FALSE(SignIn(owner, "owner-pass").AccessToken.empty());
}

// An address with a NUL in it is no address: it would be a second account
// whose address reads as another's.
TEST_F(AccountLimitsTest, AnAddressWithAControlCharacterIsRefused) {
  Register("ann@example.org", "secret1");
  for (std::string email : {std::string("ann@example.org\0x", 17), std::string("ann@example.org\x7f"),
                            std::string("ann@exam\tple.org")}) {
    EXPECT_EQ(Post(routes::kRegistrationCodePath, CodeRequestBody{email, "en"}).status, 400);
    EXPECT_EQ(Post(routes::kRegisterPath, RegistrationBody{email, "secret2", "", "", "", ""}).status, 400);
  }
}

// Codes and refresh tokens nobody came back for are removed once they
// expired, when the sweep comes round.
TEST_F(AccountLimitsTest, ExpiredCodesAndRefreshTokensAreSwept) {
  Register("ann@example.org", "secret1");
  SignIn("ann@example.org", "secret1");
  ASSERT_EQ(Post(routes::kResetCodePath, CodeRequestBody{"ann@example.org", "en"}).status, 200);
  backend_.AdvanceSeconds(31 * kDay);
  EXPECT_FALSE(backend_.LogHas("expired codes and refresh tokens"));
  Send("GET", routes::kLookupPath);
  EXPECT_TRUE(backend_.LogHas("Removed 2 expired codes and refresh tokens"));
}

}  // namespace
}  // namespace velmora::testing
