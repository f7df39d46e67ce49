#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "backend/AuthSessionStore.h"
#include "backend/support/AccountBackendTest.h"
#include "engine/core/PreferencesStore.h"

namespace velmora::testing {
namespace {

using namespace std::chrono_literals;

class AuthSessionStoreTest : public AccountBackendTest {
 protected:
  AuthSessionStoreTest() { accounts_.AddAccount({"ann@example.org", "pw", "Ann"}); }

  std::shared_ptr<AuthSessionStore> NewStore() { return std::make_shared<AuthSessionStore>(log_, api_); }

  // A session the sample backend issued, its access token replaced by one
  // expiring `seconds` from now (the refresh token stays valid).
  AuthSession IssuedSession(std::int64_t secondsLeft) {
    auto pair = accounts_.IssueTokens("ann@example.org");
    return {TokenExpiringIn(secondsLeft), pair.refreshToken, false};
  }

  template <class T>
  std::exception_ptr Failure(engine::Task<T>& task) {
    Await(task);
    EXPECT_TRUE(task.IsFaulted());
    return task.Exception();
  }

  static std::string Message(std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      return e.what();
    }
  }

  std::string Stored() const { return engine::PlayerPrefs::GetString(AuthSessionStore::kSessionKey); }

  void ExpectNoSecretLogged(const AuthSession& session) {
    for (const auto& line : log_->lines) {
      EXPECT_EQ(line.message.find(session.AccessToken), std::string::npos) << line.message;
      EXPECT_EQ(line.message.find(session.RefreshToken), std::string::npos) << line.message;
    }
  }
};

TEST_F(AuthSessionStoreTest, ASessionIsStoredEncryptedAndSurvivesARestart) {
  const AuthSession session{TokenExpiringIn(3600), "refresh-secret", true};
  {
    auto store = NewStore();
    std::vector<std::int64_t> raised;
    store->SessionChanged().Add([&](std::int64_t generation) { raised.push_back(generation); });
    store->SetSession(session);
    EXPECT_EQ(raised, std::vector<std::int64_t>{1});
    EXPECT_EQ(store->SessionGeneration(), 1);
    EXPECT_TRUE(Stored().starts_with("enc1:"));
    EXPECT_EQ(Stored().find("refresh-secret"), std::string::npos);
  }
  RestartEngine();
  engine::SystemInfo::SetDeviceIdentifierOverride(std::string(kDeviceId));
  auto restored = NewStore();
  ASSERT_TRUE(restored->HasSession());
  EXPECT_EQ(restored->GetRefreshToken(), "refresh-secret");
  auto token = restored->GetAccessTokenAsync();
  ASSERT_TRUE(token.IsCompleted());
  EXPECT_EQ(token.Result(), session.AccessToken);
  EXPECT_EQ(Server().RequestCount(), 0u);
  ExpectNoSecretLogged(session);
}

TEST_F(AuthSessionStoreTest, APlainStoredSessionIsReadAndWrittenBackEncrypted) {
  engine::PlayerPrefs::SetString(AuthSessionStore::kSessionKey, R"({"access_token":"a","refresh_token":"r"})");
  auto store = NewStore();
  ASSERT_TRUE(store->HasSession());
  EXPECT_EQ(store->GetRefreshToken(), "r");
  EXPECT_TRUE(Stored().starts_with("enc1:"));
}

TEST_F(AuthSessionStoreTest, AnUnreadableStoredSessionStartsSignedOutAndIsLeftAlone) {
  for (const std::string stored : {"enc1:bm90IGEgY2lwaGVy", "{not json", "[1,2]"}) {
    SCOPED_TRACE(stored);
    engine::PlayerPrefs::SetString(AuthSessionStore::kSessionKey, stored);
    log_->lines.clear();
    auto store = NewStore();
    EXPECT_FALSE(store->HasSession());
    EXPECT_EQ(Stored(), stored);
    EXPECT_EQ(log_->Warnings().size(), 1u);
    EXPECT_THROW(store->GetRefreshToken(), std::logic_error);
  }
}

TEST_F(AuthSessionStoreTest, TokensCountAsExpiringFrom120SecondsBeforeTheirExpiry) {
  auto store = NewStore();
  const auto now = NowSeconds();
  struct Case {
    std::string token;
    bool expiring;
  };
  const std::vector<Case> cases = {
      {TokenExpiringIn(119), true},
      {TokenExpiringIn(120), true},
      {TokenExpiringIn(121), false},
      {TokenWithClaims(R"({"exp":)" + std::to_string(now + 7200) + "}"), false},
      // Expiries at the ends of the 64-bit range, and past it.
      {TokenWithClaims(R"({"exp":-9223372036854775808})"), true},
      {TokenWithClaims(R"({"exp":-9223372036854775689})"), true},
      {TokenWithClaims(R"({"exp":9223372036854775807})"), false},
      {TokenWithClaims(R"({"exp":9223372036854775808})"), false},
      {TokenWithClaims(R"({"exp":18446744073709551615})"), false},
      // Malformed: two or four parts, a payload that is no Base64 or no JSON
      // object, no expiry at all.
      {"header." + engine::crypto::Base64UrlEncode(std::string_view(R"({"exp":9999999999})")), true},
      {TokenExpiringIn(7200) + ".extra", true},
      {"a.%%%.c", true},
      {"a." + engine::crypto::Base64UrlEncode(std::string_view("[1]")) + ".c", true},
      {TokenWithClaims(R"({"sub":"x"})"), true},
      {TokenWithClaims(R"({"exp":"soon"})"), true},
      {"", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.token);
    EXPECT_EQ(store->IsAccessTokenExpiring(c.token), c.expiring);
  }
}

TEST_F(AuthSessionStoreTest, TwentyCallersOfAnExpiringTokenCauseOneRefresh) {
  auto store = NewStore();
  const auto old = IssuedSession(60);
  store->SetSession(old);
  std::vector<engine::Task<std::string>> callers;
  for (int i = 0; i < 20; ++i) callers.push_back(store->GetAccessTokenAsync());
  for (auto& caller : callers) Await(caller);

  EXPECT_EQ(accounts_.RefreshCount(), 1);
  const auto refreshed = callers.front().Result();
  EXPECT_NE(refreshed, old.AccessToken);
  for (auto& caller : callers) EXPECT_EQ(caller.Result(), refreshed);
  EXPECT_NE(store->GetRefreshToken(), old.RefreshToken);
  // The refresh keeps the generation and is stored.
  EXPECT_EQ(store->SessionGeneration(), 1);
  auto restored = NewStore();
  EXPECT_EQ(restored->GetRefreshToken(), store->GetRefreshToken());
  ExpectNoSecretLogged(old);
}

TEST_F(AuthSessionStoreTest, ARefusedRefreshClearsTheSessionAndOtherFailuresKeepIt) {
  struct Case {
    int status;
    bool cleared;
  };
  for (const auto c : {Case{400, true}, Case{401, true}, Case{403, true}, Case{404, true}, Case{409, false},
                       Case{500, false}}) {
    SCOPED_TRACE(c.status);
    Server().On("POST", std::string(routes::kRefreshPath), ScriptedReply::Json(R"({"message":"no"})", c.status));
    engine::PlayerPrefs::DeleteAll();
    auto store = NewStore();
    store->SetSession(IssuedSession(10));
    std::vector<std::int64_t> raised;
    store->SessionChanged().Add([&](std::int64_t generation) { raised.push_back(generation); });

    auto token = store->GetAccessTokenAsync();
    auto error = Failure(token);
    EXPECT_TRUE(Message(error).starts_with(AuthSessionStore::kRefreshFailedPrefix)) << Message(error);
    EXPECT_EQ(store->HasSession(), !c.cleared);
    EXPECT_EQ(engine::PlayerPrefs::HasKey(AuthSessionStore::kSessionKey), !c.cleared);
    EXPECT_EQ(raised, c.cleared ? std::vector<std::int64_t>{2} : std::vector<std::int64_t>{});
  }
  // A refused connection keeps it too.
  auto store = NewStore();
  store->SetSession(IssuedSession(10));
  addresses_->PrimaryBaseUrl = addresses_->SecondaryBaseUrl = LocalHttpServer::RefusedUrl("");
  auto token = store->GetAccessTokenAsync();
  Failure(token);
  EXPECT_TRUE(store->HasSession());
}

TEST_F(AuthSessionStoreTest, ASessionSetDuringARefreshWinsOverTheRefreshedTokens) {
  Server().On("POST", std::string(routes::kRefreshPath),
              ScriptedReply::Json(R"({"access_token":"late","refresh_token":"late-r"})").WithDelay(300ms));
  auto store = NewStore();
  store->SetSession(IssuedSession(10));
  auto token = store->GetAccessTokenAsync();
  ASSERT_TRUE(UntilReal([&] { return Server().RequestCount() == 1; }));
  const AuthSession newer{TokenExpiringIn(3600), "newer-r", false};
  store->SetSession(newer);

  auto error = Failure(token);
  EXPECT_THROW(std::rethrow_exception(error), std::logic_error);
  EXPECT_EQ(store->GetRefreshToken(), "newer-r");
  EXPECT_EQ(NewStore()->GetRefreshToken(), "newer-r");

  // A refusal that arrives after a sign-out clears nothing further either.
  Server().On("POST", std::string(routes::kRefreshPath), ScriptedReply::Status(401).WithDelay(300ms));
  store->SetSession(IssuedSession(10));
  auto refused = store->GetAccessTokenAsync();
  ASSERT_TRUE(UntilReal([&] { return Server().RequestCount() == 2; }));
  store->ClearSession();
  const auto generation = store->SessionGeneration();
  Failure(refused);
  EXPECT_EQ(store->SessionGeneration(), generation);
}

TEST_F(AuthSessionStoreTest, ClearingWithoutASessionStillCountsRaisesAndDeletes) {
  engine::PlayerPrefs::SetString(AuthSessionStore::kSessionKey, "enc1:damaged");
  auto store = NewStore();
  ASSERT_FALSE(store->HasSession());
  int calls = 0;
  store->SessionChanged().Add([&](std::int64_t) {
    ++calls;
    throw std::runtime_error("a failing handler");
  });
  store->SessionChanged().Add([&](std::int64_t generation) {
    ++calls;
    EXPECT_EQ(generation, 1);
  });
  store->ClearSession();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(store->SessionGeneration(), 1);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(AuthSessionStore::kSessionKey));
  EXPECT_EQ(log_->Warnings().size(), 2u);  // the damaged record, the handler

  auto token = store->GetAccessTokenAsync();
  EXPECT_EQ(Message(Failure(token)), AuthSessionStore::kNoSessionText);
}

}  // namespace
}  // namespace velmora::testing
