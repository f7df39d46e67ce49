/*
 * Calls the account service's Route directly, with no HTTP in between, and checks the status, the
 * body and what the store then holds. Requests go from Post through Send to the service. The codes
 * it issues come back through the captured log, so a code has to be requested before LastCode can
 * read it and a later request can spend it. Time stands still until a test adds to now_, which
 * makes expiry exact to the second. One test stands apart: it opens the account store on a
 * hand-made SQLite file to check the upgrade of an older table.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/AccountBodies.h"
#include "backend/AccountReplies.h"
#include "backend/BackendRoutes.h"
#include "engine/core/Crypto.h"
#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "engine/web/Url.h"
#include "sample_backend/routes/AccountService.h"
#include "support/TempDir.h"

namespace velmora::sample_backend {
namespace {

using engine::json::Json;
namespace crypto = engine::crypto;

// The account routes over a store in a temporary folder, on a clock the test sets.
class AccountServiceTest : public ::testing::Test {
 protected:
  // The limits are put into the policy before the service is built, so they are in place for the
  // first request. The two lambdas capture this: the clock one reads now_ at the time of the call,
  // so adding to now_ in the middle of a test moves the service's time without rebuilding it.
  AccountServiceTest() {
    policy_.accessTokenSeconds = 60;
    policy_.codeSeconds = 600;
    // With three tries, the first two wrong codes answer 400 and the third answers 429 and ends
    // the code. Tests that count tries depend on this number, some by reading it from the policy
    // and some with the three steps written out.
    policy_.maxWrongCodeTries = 3;
    service_ = std::make_unique<AccountService>(
        store_, hasher_, signer_, policy_, [this] { return now_; },
        [this](std::string_view line) { log_.emplace_back(line); });
  }

  // An empty token sends no Authorization header, which is how the tests make a signed-out
  // request. There is no argument for query parameters: tests that need them fill in a
  // RouteRequest themselves and call Route.
  RouteResponse Send(std::string method, std::string_view path, std::string body, std::string token = {}) {
    RouteRequest request{std::move(method), std::string(path), {}, {}, std::move(body), {}};
    if (!token.empty()) request.headers.emplace(std::string(routes::kAuthorizationHeader), "Bearer " + token);
    auto response = service_->Route(request);
    EXPECT_TRUE(response) << path;
    // Route may answer no value, for which the expectation above fails. The 599 stands in so that
    // the caller can go on without reading an empty optional; no test here expects that status, so
    // later comparisons fail too.
    return response.value_or(RouteResponse::Empty(599));
  }
  // A body of the client's records, or a JSON document.
  template <class Body>
  RouteResponse Post(std::string_view path, const Body& body, std::string token = {}) {
    if constexpr (std::is_same_v<Body, Json>) {
      return Send("POST", path, body.dump(), std::move(token));
    } else {
      return Send("POST", path, engine::json::Serialize(body), std::move(token));
    }
  }

  // The code the operator log shows last for an address (as the server writes it).
  std::string LastCode(std::string_view email) {
    auto marker = engine::text::ToLower(engine::text::Trim(email)) + ": ";
    for (auto line = log_.rbegin(); line != log_.rend(); ++line) {
      auto at = line->find(marker);
      if (at != std::string::npos) return line->substr(at + marker.size());
    }
    // The failure does not stop the test; the caller goes on with an empty code.
    ADD_FAILURE() << "no code for " << email;
    return {};
  }

  // A code that none of the codes printed for the address is.
  std::string WrongCodeFor(std::string_view email) {
    // Needed where an address has a reset code and a registration code open at the same time: a
    // wrong try must miss both, so avoiding just the latest one would not do. A candidate is
    // passed over if a log line for the address ends with it; for instance, with "0000" printed
    // and "1111" not, the answer is "1111".
    auto marker = engine::text::ToLower(engine::text::Trim(email)) + ": ";
    for (std::string candidate : {"0000", "1111", "2222"}) {
      bool printed = false;
      for (const auto& line : log_) printed = printed || line.ends_with(marker + candidate);
      if (!printed) return candidate;
    }
    ADD_FAILURE() << "every candidate was printed";
    return {};
  }

  // Registers and confirms an account through the code route; answers its e-mail.
  std::string Register(std::string email = "ann@example.org", std::string password = "secret1") {
    // The expectations here are of the non-fatal kind because the ASSERT macros can be used only
    // in functions that return void. The display name is fixed as "Ann", which the profile test
    // relies on.
    EXPECT_EQ(Post(routes::kRegistrationCodePath, CodeRequestBody{email, "en"}).status, 200);
    auto code = LastCode(email);
    auto reply =
        Post(routes::kRegisterWithCodePath, RegistrationWithCodeBody{email, password, "Ann", code, "", "", ""});
    EXPECT_EQ(reply.status, 200) << reply.body;
    // The address is returned as it was given, not in the trimmed and lowered form the account is
    // stored under.
    return email;
  }

  // Also serves as a check by itself: tests that drop the result call it to prove that the
  // password is accepted, since any status but 200 fails in here. An answer without tokens gives
  // empty strings, which callers can test for.
  RefreshTokenResponse SignInTokens(std::string email = "ann@example.org", std::string password = "secret1") {
    auto reply = Post(routes::kSignInPath, SignInBody{email, password, "", "", ""});
    EXPECT_EQ(reply.status, 200) << reply.body;
    return engine::json::Deserialize<TokenPairResponse>(reply.body).Tokens.value_or(RefreshTokenResponse{});
  }

  // A body without a message gives an empty string, so comparing with a keyword or testing for
  // emptiness also catches an answer that explains nothing.
  static std::string MessageOf(const RouteResponse& response) {
    return Json::parse(response.body).value("message", std::string());
  }
  // Where a page sends the browser; empty when it does not.
  static std::string LocationOf(const RouteResponse& response) {
    for (const auto& [name, value] : response.headers) {
      if (name == "Location") return value;
    }
    return {};
  }
  // The PKCE values every authorize request of the client carries.
  static std::vector<std::pair<std::string, std::string>> Challenge(const std::string& verifier = "verifier") {
    // S256 means that the challenge is the base64url form of the verifier's SHA-256 hash. The
    // default verifier will do for tests that look at the page or cancel, as they never exchange a
    // code; a test that does exchange one needs a verifier of its own to present later.
    return {{std::string(routes::oauth::kCodeChallenge), crypto::Base64UrlEncode(crypto::Sha256(verifier))},
            {std::string(routes::oauth::kCodeChallengeMethod), "S256"}};
  }

  // Declared before the store, so the folder exists when the database is opened in it and is
  // destroyed only after the store is gone.
  testing::TempDir dir_{"velmora-accounts"};
  AccountStore store_{dir_ / "accounts.sqlite"};
  PasswordHasher hasher_{100};
  TokenSigner signer_{crypto::Bytes(32, 3)};
  AccountPolicy policy_;
  // In seconds, like the policy's durations that are added to it.
  std::int64_t now_ = 1'000'000;
  std::vector<std::string> log_;
  // Declared last, so it is destroyed first, while the store, the hasher, the signer, the clock
  // value and the log its lambdas write to still exist.
  std::unique_ptr<AccountService> service_;
};

TEST_F(AccountServiceTest, RegisteredAccountSignsInAndReadsItsProfile) {
  // Mixed case and a trailing space go in on purpose. The sign-in below uses the plain lower-case
  // form and the profile answers it too, so registration has to normalise the address before
  // storing it.
  Register("Ann@Example.org ");
  auto tokens = SignInTokens("ann@example.org");
  auto profile = Send("GET", routes::kProfilePath, "", tokens.AccessToken);
  ASSERT_EQ(profile.status, 200);
  EXPECT_EQ(Json::parse(profile.body)[std::string(routes::json::account::kEmail)], "ann@example.org");
  // Only the hash is stored.
  auto account = store_.FindByEmail("ann@example.org");
  ASSERT_TRUE(account);
  EXPECT_EQ(account->passwordHash.find("secret1"), std::string::npos);
  EXPECT_TRUE(hasher_.Verify("secret1", account->passwordHash));
}

TEST_F(AccountServiceTest, SignInRefusesWrongPasswordsAndUnconfirmedAccounts) {
  Register();
  auto wrong = Post(routes::kSignInPath, SignInBody{"ann@example.org", "secret2", "", "", ""});
  EXPECT_EQ(wrong.status, 401);
  EXPECT_EQ(MessageOf(wrong), routes::keywords::kInvalidCredentials);
  // The password is one that works for the other account, and the address has none: the status is
  // the same 401 as for a wrong password, so it does not give away which of the two was wrong.
  auto unknown = Post(routes::kSignInPath, SignInBody{"bob@example.org", "secret1", "", "", ""});
  EXPECT_EQ(unknown.status, 401);

  // Registered without a code: unconfirmed until the code is confirmed.
  ASSERT_EQ(Post(routes::kRegisterPath, RegistrationBody{"eve@example.org", "secret3", "", "", "", ""}).status, 200);
  // The password is the right one here, so the 403 is about the missing confirmation alone. Once
  // the code is confirmed, the same address and password sign in.
  auto unconfirmed = Post(routes::kSignInPath, SignInBody{"eve@example.org", "secret3", "", "", ""});
  EXPECT_EQ(unconfirmed.status, 403);
  EXPECT_EQ(MessageOf(unconfirmed), routes::keywords::kEmailNotConfirmed);
  ASSERT_EQ(
      Post(routes::kCodeConfirmationPath, CodeConfirmationBody{"eve@example.org", LastCode("eve@example.org")}).status,
      200);
  SignInTokens("eve@example.org", "secret3");
}

TEST_F(AccountServiceTest, CodesAreSingleUseExpireAndAllowFewWrongTries) {
  ASSERT_EQ(Post(routes::kRegistrationCodePath, CodeRequestBody{"ann@example.org", "en"}).status, 200);
  auto code = LastCode("ann@example.org");
  // The code is not known in advance, so the wrong one is picked after reading it; a fixed "0000"
  // would now and then be the right code and break the count of tries.
  auto wrongCode = code == "0000" ? std::string("1111") : std::string("0000");
  RegistrationWithCodeBody body{"ann@example.org", "secret1", "", wrongCode, "", "", ""};
  EXPECT_EQ(Post(routes::kRegisterWithCodePath, body).status, 400);
  EXPECT_EQ(Post(routes::kRegisterWithCodePath, body).status, 400);
  // The third wrong try of three ends the code: the right one no longer works.
  EXPECT_EQ(Post(routes::kRegisterWithCodePath, body).status, 429);
  body.Code = code;
  EXPECT_EQ(MessageOf(Post(routes::kRegisterWithCodePath, body)), "code_missing");

  // A fresh code works once, and not twice.
  ASSERT_EQ(Post(routes::kRegistrationCodePath, CodeRequestBody{"ann@example.org", "en"}).status, 200);
  body.Code = LastCode("ann@example.org");
  EXPECT_EQ(Post(routes::kRegisterWithCodePath, body).status, 200);
  // By now the address has an account, yet the answer is about the code and not about a taken
  // address: the code is checked first, so somebody without a valid code learns nothing about the
  // account.
  EXPECT_EQ(MessageOf(Post(routes::kRegisterWithCodePath, body)), "code_missing");

  // A code is good until its last second.
  ASSERT_EQ(Post(routes::kRegistrationCodePath, CodeRequestBody{"bob@example.org", "en"}).status, 200);
  RegistrationWithCodeBody bob{"bob@example.org", "secret1", "", LastCode("bob@example.org"), "", "", ""};
  // The clock has not moved since the code was issued, so this lands exactly 600 seconds after it,
  // which already counts as expired. The comparison must therefore refuse an age equal to the
  // lifetime, not just a greater one.
  now_ += policy_.codeSeconds;
  EXPECT_EQ(MessageOf(Post(routes::kRegisterWithCodePath, bob)), "code_expired");
  // The one account is the one registered with the fresh code above; the registration with the
  // expired code left none behind.
  EXPECT_EQ(store_.CountAccounts(), 1);
}

TEST_F(AccountServiceTest, ExpiredAccessTokenIsRefusedAndTheRefreshTokenWorksOnce) {
  Register();
  auto tokens = SignInTokens();
  auto access = tokens.AccessToken;
  auto refresh = tokens.RefreshToken;
  // The token lasts 60 seconds: at 59 it is still accepted, and one second later, at exactly 60,
  // it is refused.
  now_ += policy_.accessTokenSeconds - 1;
  EXPECT_EQ(Send("GET", routes::kProfilePath, "", access).status, 200);
  now_ += 1;
  EXPECT_EQ(Send("GET", routes::kProfilePath, "", access).status, 401);

  // The refresh token outlives the access token: it is used here at the very second the access
  // token ended. The new access token is issued on the moved clock, so its 60 seconds start now.
  auto renewed = Post(routes::kRefreshPath, RefreshBody{refresh, {}, {}});
  ASSERT_EQ(renewed.status, 200);
  auto pair = engine::json::Deserialize<RefreshTokenResponse>(renewed.body);
  EXPECT_EQ(Send("GET", routes::kProfilePath, "", pair.AccessToken).status, 200);
  EXPECT_EQ(Post(routes::kRefreshPath, RefreshBody{refresh, {}, {}}).status, 401);

  // Signing out ends the new refresh token too.
  EXPECT_EQ(Post(routes::kSignOutPath, SignOutBody{pair.RefreshToken}).status, 204);
  EXPECT_EQ(Post(routes::kRefreshPath, RefreshBody{pair.RefreshToken, {}, {}}).status, 401);
}

TEST_F(AccountServiceTest, PasswordResetChecksTheCodeThenSetsThePasswordAndEndsSessions) {
  Register();
  // Taken before the reset, so that the last line can show that a session opened with the old
  // password cannot be renewed after it.
  auto refresh = SignInTokens().RefreshToken;
  ASSERT_EQ(Post(routes::kResetCodePath, CodeRequestBody{"ann@example.org", "en"}).status, 200);
  auto code = LastCode("ann@example.org");
  // Checking alone keeps the code for the step that sets the password.
  EXPECT_EQ(Post(routes::kCodeConfirmationPath, CodeConfirmationBody{"ann@example.org", code}).status, 200);
  EXPECT_EQ(Post(routes::kCodeConfirmationPath, NewPasswordBody{"ann@example.org", code, "newpass1"}).status, 200);
  // The new password is long enough, seven characters like the "secret1" that registration took,
  // so the 400 comes from the code, which the step before used up. The sign-ins below confirm that
  // "newpass1" is the password that stands.
  EXPECT_EQ(Post(routes::kCodeConfirmationPath, NewPasswordBody{"ann@example.org", code, "again11"}).status, 400);
  EXPECT_EQ(Post(routes::kSignInPath, SignInBody{"ann@example.org", "secret1", "", "", ""}).status, 401);
  SignInTokens("ann@example.org", "newpass1");
  EXPECT_EQ(Post(routes::kRefreshPath, RefreshBody{refresh, {}, {}}).status, 401);
}

TEST_F(AccountServiceTest, BadInputGetsAClearStatusAndStoresNothing) {
  struct Case {
    std::string path;
    std::string body;
    int status;
  };
  auto json = [](const auto& record) { return engine::json::Serialize(record); };
  // The cases run from bodies that cannot be read, through fields of the wrong form, to
  // well-formed values the server does not know. An empty refresh token is bad input and gives
  // 400, while "forged" has an acceptable form but belongs to no session and gives 401. Codes of
  // five and of two digits are refused, and so is "1234", which was never issued.
  const Case cases[] = {
      {std::string(routes::kRegisterPath), "{not json", 400},
      {std::string(routes::kRegisterPath), "[1,2]", 400},
      {std::string(routes::kRegisterPath), json(RegistrationBody{"", "secret1", "", "", "", ""}), 400},
      {std::string(routes::kRegisterPath), json(RegistrationBody{"no-at-sign", "secret1", "", "", "", ""}), 400},
      {std::string(routes::kRegisterPath), json(RegistrationBody{"a@b.c", "short", "", "", "", ""}), 400},
      {std::string(routes::kRegisterWithCodePath),
       json(RegistrationWithCodeBody{"a@b.c", "secret1", "", "12345", "", "", ""}), 400},
      // No code was asked for this address.
      {std::string(routes::kRegisterWithCodePath),
       json(RegistrationWithCodeBody{"a@b.c", "secret1", "", "1234", "", "", ""}), 400},
      {std::string(routes::kSignInPath), "", 400},
      {std::string(routes::kRefreshPath), json(RefreshBody{"", {}, {}}), 400},
      {std::string(routes::kRefreshPath), json(RefreshBody{"forged", {}, {}}), 401},
      {std::string(routes::kCodeConfirmationPath), json(CodeConfirmationBody{"a@b.c", "12"}), 400},
  };
  for (const auto& item : cases) {
    // Sent raw and not through Post, because some of the bodies are deliberately not valid JSON
    // and must reach the service unchanged.
    auto reply = Send("POST", item.path, item.body);
    EXPECT_EQ(reply.status, item.status) << item.path << " " << item.body;
    EXPECT_FALSE(MessageOf(reply).empty()) << item.path << " " << item.body;
  }
  EXPECT_EQ(store_.CountAccounts(), 0);
}

// A password of exactly the minimum length is one the server takes, at
// registration and at a reset alike; one character less is refused.
TEST_F(AccountServiceTest, APasswordOfExactlyTheMinimumLengthIsAccepted) {
  // The fixture leaves the minimum at the policy's own value and the lengths are derived from it,
  // so the test still checks the boundary if that value changes.
  const std::string shortest(policy_.minPasswordLength, 'p');
  const std::string tooShort(policy_.minPasswordLength - 1, 'p');
  Register("ann@example.org", shortest);
  EXPECT_FALSE(SignInTokens("ann@example.org", shortest).AccessToken.empty());
  ASSERT_EQ(Post(routes::kResetCodePath, CodeRequestBody{"ann@example.org", "en"}).status, 200);
  const auto code = LastCode("ann@example.org");
  // The code is right and the password one character short. The next request uses the same code
  // with success, so a refusal for length must not use the code up.
  EXPECT_EQ(Post(routes::kCodeConfirmationPath, NewPasswordBody{"ann@example.org", code, tooShort}).status, 400);
  const std::string other(policy_.minPasswordLength, 'q');
  EXPECT_EQ(Post(routes::kCodeConfirmationPath, NewPasswordBody{"ann@example.org", code, other}).status, 200);
  EXPECT_FALSE(SignInTokens("ann@example.org", other).AccessToken.empty());
}

TEST_F(AccountServiceTest, AuthenticatedRoutesRefuseMissingForgedAndDeletedAccountsTokens) {
  Register();
  auto access = SignInTokens().AccessToken;
  // Signed with 32 bytes of 4 where the fixture's signer has 32 bytes of 3. It is issued at the
  // current test time for 60 seconds, so its age cannot be the reason it is refused.
  auto forged = TokenSigner(crypto::Bytes(32, 4)).Issue(1, "s-1", now_, 60);
  EXPECT_EQ(Send("GET", routes::kProfilePath, "").status, 401);
  EXPECT_EQ(Send("GET", routes::kProfilePath, "", forged).status, 401);
  EXPECT_EQ(Send("PATCH", routes::kCountryPath, engine::json::Serialize(CountryBody{"DE"}), access).status, 200);
  EXPECT_EQ(store_.FindByEmail("ann@example.org")->country, "DE");
  EXPECT_EQ(Send("DELETE", routes::kProfilePath, "", access).status, 200);
  EXPECT_EQ(store_.CountAccounts(), 0);
  // The clock has not moved, so the token is still within its 60 seconds and correctly signed. A
  // valid signature is therefore not enough: the account behind the token has to exist as well.
  EXPECT_EQ(Send("GET", routes::kProfilePath, "", access).status, 401);
}

// What an outsider can ask about an address: every answer is the same for an
// address with an account and one without (the codes differ only in the
// operator's log, which stands in for the owner's mailbox).
TEST_F(AccountServiceTest, NoAnswerTellsWhetherAnAddressHasAnAccount) {
  Register("ann@example.org");
  auto token = SignInTokens().AccessToken;
  // Puts one fixed series of requests for an address and records every answer as status and body,
  // such as "200 {...}". The series runs once for an address with an account and once for one
  // without, and the two lists are compared entry by entry, so both runs must ask the same things
  // in the same order.
  auto answers = [&](const std::string& email) {
    auto get = [&](std::vector<std::pair<std::string, std::string>> query, std::string bearer = {}) {
      RouteRequest request{"GET", std::string(routes::kLookupPath), std::move(query), {}, {}, {}};
      if (!bearer.empty()) request.headers.emplace(std::string(routes::kAuthorizationHeader), "Bearer " + bearer);
      auto reply = service_->Route(request).value_or(RouteResponse::Empty(599));
      return std::to_string(reply.status) + " " + reply.body;
    };
    auto post = [&](std::string_view path, const auto& body) {
      auto reply = Post(path, body);
      return std::to_string(reply.status) + " " + reply.body;
    };
    const std::string email_key(routes::kLookupQueryKey), purpose(routes::kLookupPurposeKey);
    std::vector<std::string> seen = {
        get({{email_key, email}}),
        get({{email_key, email}, {purpose, std::string(routes::kLookupPurposeReset)}}),
        get({{email_key, email}}, token),
        post(routes::kResetCodePath, CodeRequestBody{email, "en"}),
        post(routes::kRegistrationCodePath, CodeRequestBody{email, "en"}),
    };
    // Wrong codes count alike, up to the same refusal of the last try.
    auto wrong = WrongCodeFor(email);
    // Three rounds with two tries in each make six answers, which with the five above come to
    // eleven. The last is the third wrong try at registration, hence the 429 expected at the end
    // of the list.
    for (int i = 0; i < policy_.maxWrongCodeTries; ++i) {
      seen.push_back(post(routes::kCodeConfirmationPath, NewPasswordBody{email, wrong, "newpass1"}));
      seen.push_back(post(routes::kRegisterWithCodePath, RegistrationWithCodeBody{email, "secret9", "", wrong, "", "", ""}));
    }
    return seen;
  };
  auto known = answers("ann@example.org");
  auto unknown = answers("bob@example.org");
  // Fatal on purpose: the loop below indexes both lists by the length of the first.
  ASSERT_EQ(known.size(), unknown.size());
  for (std::size_t i = 0; i < known.size(); ++i) EXPECT_EQ(known[i], unknown[i]) << "answer " << i;
  // The plain lookup says false even for the address that has an account, and the lookup for a
  // reset says true even for the one that has none: the answer follows from the purpose asked, not
  // from the address.
  EXPECT_EQ(known[0], "200 " + engine::json::Serialize(LookupResponse{false}));
  EXPECT_EQ(known[1], "200 " + engine::json::Serialize(LookupResponse{true}));
  EXPECT_TRUE(known.back().starts_with("429 ")) << known.back();
  // The outsider's attempts changed nothing.
  EXPECT_EQ(store_.CountAccounts(), 1);
  // Signs in with the first password, which shows that the wrong codes did not let "newpass1" or
  // "secret9" through.
  SignInTokens();

  auto blank = service_->Route(RouteRequest{"GET", std::string(routes::kLookupPath), {}, {}, {}, {}});
  ASSERT_TRUE(blank);
  EXPECT_EQ(blank->status, 400);
}

// A registration for a taken address goes on to its code, as for a free one;
// the code reaches the owner, who alone learns that the address is taken.
TEST_F(AccountServiceTest, ATakenAddressIsRefusedOnlyWithItsOwnersCode) {
  Register("ann@example.org", "secret1");
  ASSERT_EQ(Post(routes::kRegistrationCodePath, CodeRequestBody{"ann@example.org", "en"}).status, 200);
  EXPECT_NE(log_.back().find("has an account already"), std::string::npos) << log_.back();
  auto code = LastCode("ann@example.org");
  // Written with a capital letter, although the code was asked for in lower case: both spellings
  // have to lead to the same code and the same account. The 409 comes only because the code is
  // right.
  auto taken = Post(routes::kRegisterWithCodePath, RegistrationWithCodeBody{"Ann@example.org", "secret2", "", code, "", "", ""});
  EXPECT_EQ(taken.status, 409);
  EXPECT_EQ(MessageOf(taken), routes::keywords::kEmailTaken);
  EXPECT_EQ(store_.CountAccounts(), 1);
  SignInTokens("ann@example.org", "secret1");
}

// The profile read answers the account's record; the name, the seen version,
// the country and the analytics id change it, and every one needs the token.
TEST_F(AccountServiceTest, TheProfileIsReadAndChangedByItsOwnOperations) {
  Register("ann@example.org");
  auto token = SignInTokens().AccessToken;
  // Reads the profile anew on each call, so the changes are seen as a client would see them and
  // not just in the store.
  auto profile = [&] {
    auto reply = Send("GET", routes::kProfilePath, "", token);
    EXPECT_EQ(reply.status, 200) << reply.body;
    return engine::json::Deserialize<UserProfileResponse>(reply.body);
  };
  auto fresh = profile();
  EXPECT_EQ(fresh.UserId, std::to_string(store_.FindByEmail("ann@example.org")->id));
  EXPECT_EQ(fresh.Email, "ann@example.org");
  EXPECT_EQ(fresh.DisplayName, "Ann");
  EXPECT_EQ(fresh.AvatarUrl, "");
  EXPECT_TRUE(fresh.Roles.empty());
  EXPECT_EQ(fresh.SeenVersion, 0);

  struct Change {
    std::string method;
    std::string_view path;
    std::string body;
    int status;
  };
  auto json = [](const auto& record) { return engine::json::Serialize(record); };
  // The refused changes come after the accepted ones, so the read that follows would show it if
  // one of them had got through: a blank country would have replaced "DE" and -1 the 3.5. The two
  // name parts are trimmed and joined, " Ann " and "Lee " giving "Ann Lee".
  const Change changes[] = {
      {"POST", routes::kProfileChangePath, json(TextPairBody{" Ann ", "Lee "}), 200},
      {"PATCH", routes::kNumericValuePath, json(NumericValueBody{3.5}), 200},
      {"PATCH", routes::kCountryPath, json(CountryBody{"DE"}), 200},
      {"POST", routes::kAnalyticsIdPath, json(AnalyticsIdBody{"an-1"}), 204},
      // Refused, and nothing changes.
      {"POST", routes::kProfileChangePath, json(TextPairBody{" ", "Lee"}), 400},
      {"PATCH", routes::kNumericValuePath, json(NumericValueBody{-1}), 400},
      {"PATCH", routes::kNumericValuePath, "[3.5]", 400},
      {"PATCH", routes::kCountryPath, json(CountryBody{" "}), 400},
      {"POST", routes::kAnalyticsIdPath, json(AnalyticsIdBody{""}), 400},
  };
  for (const auto& change : changes) {
    EXPECT_EQ(Send(change.method, change.path, change.body, token).status, change.status) << change.body;
    // The same request without a token gives 401 even where the body is bad, so the token has to
    // be checked before the body is.
    EXPECT_EQ(Send(change.method, change.path, change.body).status, 401) << change.body;
  }
  auto changed = profile();
  EXPECT_EQ(changed.DisplayName, "Ann Lee");
  EXPECT_EQ(changed.SeenVersion, 3.5);
  EXPECT_EQ(changed.Settings.CountryCode, "DE");
  EXPECT_EQ(store_.FindByEmail("ann@example.org")->analyticsId, "an-1");

  // The staff role shows in the profile, once however often it is given.
  store_.AddRole(store_.FindByEmail("ann@example.org")->id, routes::kStaffRole);
  // The second spelling is taken as the same role: the list keeps one entry, written as it was
  // first given.
  store_.AddRole(store_.FindByEmail("ann@example.org")->id, "STAFF");
  EXPECT_EQ(profile().Roles, std::vector<std::string>{std::string(routes::kStaffRole)});
}

TEST_F(AccountServiceTest, TheDeviceCheckAnswersWhetherTheSignedInAccountRegisteredTheDevice) {
  Register("ann@example.org");
  Register("bob@example.org");
  const auto ann = SignInTokens("ann@example.org").AccessToken;
  const auto bob = SignInTokens("bob@example.org").AccessToken;
  ASSERT_EQ(Send("PUT", routes::kDevicePath, engine::json::Serialize(DeviceBody{"dev-1", "desktop", "pc", "1"}), ann)
                .status,
            200);
  // No value leaves the parameter out of the query, which is a different request from one with a
  // blank value; both are covered below and both give 400.
  auto check = [&](std::optional<std::string> deviceId, const std::string& token, std::string method = "GET") {
    RouteRequest request{std::move(method), std::string(routes::kDeviceCheckPath), {}, {}, {}, {}};
    if (deviceId) request.query.emplace_back(std::string(routes::kDeviceCheckQueryKey), *deviceId);
    if (!token.empty()) request.headers.emplace(std::string(routes::kAuthorizationHeader), "Bearer " + token);
    return service_->Route(request).value_or(RouteResponse::Empty(599));
  };
  struct Case {
    const char* name;
    RouteResponse response;
    int status;
    std::optional<bool> registered;
  };
  // The requests are sent while this table is built, before the loop runs. Devices belong to an
  // account: "dev-1" is answered true for the account that registered it and false, not refused,
  // for the other. The padded value matches because it is trimmed first.
  const Case cases[] = {
      {"the account's device", check("dev-1", ann), 200, true},
      {"padded", check(" dev-1 ", ann), 200, true},
      {"another device", check("dev-2", ann), 200, false},
      {"another account's device", check("dev-1", bob), 200, false},
      {"no device", check(std::nullopt, ann), 400, std::nullopt},
      {"blank device", check("  ", ann), 400, std::nullopt},
      {"signed out", check("dev-1", ""), 401, std::nullopt},
      {"another verb", check("dev-1", ann, "POST"), 405, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.response.status, c.status) << c.response.body;
    // Refusals leave the expected value unset, since their body holds no device record to read.
    if (c.registered) EXPECT_EQ(engine::json::Deserialize<DeviceCheckResponse>(c.response.body).Registered, *c.registered);
  }
}

// A database made before the profile columns existed opens with them, its
// accounts kept; opening it again changes nothing.
TEST(AccountStoreTest, ADatabaseOfTheFirstVersionGainsTheProfileColumns) {
  testing::TempDir dir("velmora-store-upgrade");
  const auto file = dir / "accounts.sqlite";
  {
    // The table is made with plain SQLite calls because the store would create it in its present
    // form. It lacks the columns for roles and the seen version. The connection is closed before
    // the store opens the file.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE accounts (id INTEGER PRIMARY KEY AUTOINCREMENT, email TEXT NOT NULL UNIQUE "
                           "COLLATE NOCASE, password_hash TEXT NOT NULL, name TEXT NOT NULL DEFAULT '', confirmed "
                           "INTEGER NOT NULL DEFAULT 0, country TEXT NOT NULL DEFAULT '', analytics_id TEXT NOT NULL "
                           "DEFAULT '', created_at INTEGER NOT NULL);"
                           "INSERT INTO accounts (email, password_hash, name, confirmed, created_at) "
                           "VALUES ('old@example.org', 'h', 'Old', 1, 5);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  // The first pass finds the new columns at their defaults and writes a version of 2 and the staff
  // role. The store is destroyed at the end of the pass, so the second opens the file afresh and
  // must find both values; an upgrade that ran again over existing columns and reset them would
  // fail here.
  for (int open = 0; open < 2; ++open) {
    AccountStore store(file);
    auto account = store.FindByEmail("OLD@example.org");
    ASSERT_TRUE(account);
    EXPECT_EQ(account->name, "Old");
    EXPECT_TRUE(account->confirmed);
    if (open == 0) {
      EXPECT_TRUE(account->roles.empty());
      EXPECT_EQ(account->seenVersion, 0);
      store.SetSeenVersion(account->id, 2);
      store.AddRole(account->id, routes::kStaffRole);
    } else {
      EXPECT_EQ(account->seenVersion, 2);
      EXPECT_TRUE(AccountService::IsStaff(*account));
    }
  }
}

// The browser sign-in: the authorize form posts back, the browser is sent to
// the loopback address with the code and the state, and the code is
// exchanged once, with the PKCE verifier when a challenge was given.
TEST_F(AccountServiceTest, BrowserSignInChecksRedirectStateAndVerifier) {
  Register();
  // The authorize form carries only the hash of this value; the verifier itself is first sent with
  // the exchange. Whoever sees just the redirect with its code thus cannot exchange it.
  auto verifier = crypto::Base64UrlEncode(crypto::RandomBytes(32));
  auto challenge = crypto::Base64UrlEncode(crypto::Sha256(verifier));
  const std::string redirect = "http://127.0.0.1:5151/callback/";
  auto submit = [&](std::string redirectUri, std::string password) {
    namespace oauth = routes::oauth;
    auto form = engine::url::BuildQuery({{std::string(oauth::kRedirectUri), redirectUri},
                                         {std::string(oauth::kState), "s-1"},
                                         {std::string(oauth::kCodeChallenge), challenge},
                                         {std::string(oauth::kCodeChallengeMethod), "S256"},
                                         {std::string(routes::json::account::kEmail), "ann@example.org"},
                                         {std::string(routes::json::account::kPassword), password}});
    return Send("POST", routes::kAuthorizePath, form);
  };
  // The password is right, so the refusal is for the redirect address alone. It has to be a plain
  // 400 and not a redirect, or the browser would be sent on to a foreign host.
  EXPECT_EQ(submit("http://evil.example/", "secret1").status, 400);
  EXPECT_EQ(submit(redirect, "wrong11").status, 401);
  auto page = submit(redirect, "secret1");
  ASSERT_EQ(page.status, 302);
  auto location = LocationOf(page);
  ASSERT_TRUE(location.starts_with(redirect + "?")) << location;
  // Skips the redirect address and the question mark after it. The order of the two parameters is
  // relied on: the code comes first and the state second.
  auto query = engine::url::ParseQuery(location.substr(redirect.size() + 1));
  ASSERT_EQ(query.size(), 2u);
  EXPECT_EQ(query[1], (std::pair<std::string, std::string>(routes::oauth::kState, "s-1")));
  auto code = query[0].second;

  CodeExchangeBody exchange{code, redirect, "", "", "", "not-the-verifier"};
  EXPECT_EQ(Post(routes::kAuthorizationCodeExchangePath, exchange).status, 400);
  // The failed exchange used the code up.
  exchange.CodeVerifier = verifier;
  EXPECT_EQ(Post(routes::kAuthorizationCodeExchangePath, exchange).status, 400);

  // A second sign-in gives a new code bound to the same challenge, so the right verifier now
  // succeeds where it failed on the used code.
  query = engine::url::ParseQuery(LocationOf(submit(redirect, "secret1")).substr(redirect.size() + 1));
  exchange.Code = query[0].second;
  auto session = Post(routes::kAuthorizationCodeExchangePath, exchange);
  ASSERT_EQ(session.status, 200) << session.body;
  EXPECT_EQ(Send("GET", routes::kProfilePath, "",
                 engine::json::Deserialize<TokenPairResponse>(session.body).Tokens->AccessToken)
                .status,
            200);
  EXPECT_EQ(Post(routes::kAuthorizationCodeExchangePath, exchange).status, 400);
}

// The authorize page speaks the language the client asked for, else the
// browser's; its cancel button sends the browser back with the standard
// refusal and no code.
TEST_F(AccountServiceTest, TheAuthorizePageSpeaksTheAskedLanguageAndCancelsBackToTheClient) {
  Register();
  namespace oauth = routes::oauth;
  const std::string redirect = "http://127.0.0.1:5151/callback/";
  auto page = [&](std::string uiLocales, std::string acceptLanguage) {
    RouteRequest request{"GET", std::string(routes::kAuthorizePath), Challenge(), {}, {}, {}};
    request.query.emplace_back(oauth::kRedirectUri, redirect);
    if (!uiLocales.empty()) request.query.emplace_back(oauth::kUiLocales, uiLocales);
    if (!acceptLanguage.empty()) request.headers.emplace("Accept-Language", acceptLanguage);
    return service_->Route(request).value_or(RouteResponse::Empty(599));
  };
  struct Case {
    std::string uiLocales;
    std::string acceptLanguage;
    bool russian;
  };
  // The client's wish outranks the browser's: "ru-RU en" gives Russian despite "en-GB", and "en"
  // gives English despite "ru". Only the first language of a list counts, so "de-DE,ru" falls back
  // to English and does not move on to Russian. With neither given, the page is in English.
  for (const auto& c : {Case{"ru", "", true}, Case{"ru-RU en", "en-GB", true}, Case{"", "ru-RU,ru;q=0.9", true},
                        Case{"en", "ru", false}, Case{"", "de-DE,ru", false}, Case{"", "", false}}) {
    auto shown = page(c.uiLocales, c.acceptLanguage);
    EXPECT_EQ(shown.status, 200);
    // Both titles are looked for, so a page that shows the two languages together, or neither,
    // fails.
    EXPECT_EQ(shown.body.find("Вход в Velmora") != std::string::npos, c.russian) << c.uiLocales << "|" << c.acceptLanguage;
    EXPECT_EQ(shown.body.find("Velmora sign-in") != std::string::npos, !c.russian) << c.uiLocales << "|" << c.acceptLanguage;
  }
  // The form carries the language on: a refused password is told in it.
  auto form = [&](std::vector<std::pair<std::string, std::string>> extra) {
    auto values = Challenge();
    values.insert(values.end(), {{std::string(oauth::kRedirectUri), redirect},
                                 {std::string(oauth::kState), "s-1"},
                                 {std::string(oauth::kUiLocales), "ru"}});
    values.insert(values.end(), extra.begin(), extra.end());
    return Send("POST", routes::kAuthorizePath, engine::url::BuildQuery(values));
  };
  // The language has to be a field of the form, because the post that follows sends no
  // Accept-Language header and would otherwise be answered in English.
  EXPECT_NE(page("ru", "").body.find(R"(name="ui_locales" value="ru")"), std::string::npos);
  auto refused = form({{"email", "ann@example.org"}, {"password", "wrong11"}});
  EXPECT_EQ(refused.status, 401);
  EXPECT_NE(refused.body.find("Неверная электронная почта или пароль."), std::string::npos);

  // The password is right and would be enough for a code, so cancelling has to be decided before
  // the sign-in is. The state still goes back with the error, which lets the client match the
  // refusal to its own request.
  auto cancelled = form({{"email", "ann@example.org"}, {"password", "secret1"}, {"cancel", "1"}});
  ASSERT_EQ(cancelled.status, 302);
  auto location = LocationOf(cancelled);
  ASSERT_TRUE(location.starts_with(redirect + "?")) << location;
  auto query = engine::url::ParseQuery(location.substr(redirect.size() + 1));
  EXPECT_EQ(query, (std::vector<std::pair<std::string, std::string>>{{std::string(oauth::kError), "access_denied"},
                                                                      {std::string(oauth::kState), "s-1"}}));
  EXPECT_NE(cancelled.body.find("Вход отменён"), std::string::npos);
}

}  // namespace
}  // namespace velmora::sample_backend
