/*
 * Checks the password hasher and the token signer through their public calls only, with no server
 * and no real clock. The hasher tests make one stored text and then verify it against wrong
 * passwords or altered copies. The signer tests pass issue time, present time and allowed lifetime
 * as plain numbers, so each expiry edge can be hit to the second.
 */
#include <gtest/gtest.h>

#include "engine/core/Crypto.h"
#include "sample_backend/routes/PasswordHasher.h"
#include "sample_backend/routes/TokenSigner.h"

namespace velmora::sample_backend {
namespace {

namespace crypto = engine::crypto;

TEST(PasswordHasherTest, VerifiesOnlyTheRightPasswordAndSaltsEachHash) {
  PasswordHasher hasher(1000);
  auto stored = hasher.Hash("correct horse");
  EXPECT_TRUE(stored.starts_with("pbkdf2-sha256$1000$"));
  EXPECT_TRUE(hasher.Verify("correct horse", stored));
  EXPECT_FALSE(hasher.Verify("correct hors", stored));
  EXPECT_FALSE(hasher.Verify("", stored));
  EXPECT_NE(stored, hasher.Hash("correct horse"));
  // A hash made with another count still verifies: the count is stored.
  EXPECT_TRUE(PasswordHasher(2000).Verify("correct horse", stored));
}

TEST(PasswordHasherTest, RefusesStoredTextsOfAnotherForm) {
  PasswordHasher hasher(1000);
  auto stored = hasher.Hash("pw");
  // The name before the first '$' takes 13 characters, so the count starts at index 14 and the
  // search finds the '$' that ends it. With 1000 as the count that is index 18, and parts keeps
  // everything from there on. Each text built on it below is thus wrong in its name or count
  // alone.
  auto parts = stored.substr(stored.find('$', 14));
  for (std::string bad : {std::string(), std::string("pw"), "sha1$1000" + parts, "pbkdf2-sha256$0" + parts,
                          "pbkdf2-sha256$99999999" + parts, "pbkdf2-sha256$10x0" + parts,
                          std::string("pbkdf2-sha256$1000$!!$AAAA"), stored + "$extra"}) {
    EXPECT_FALSE(hasher.Verify("pw", bad)) << bad;
  }
}

class TokenSignerTest : public ::testing::Test {
 protected:
  // 32 bytes is a length the constructor takes; the last test shows that 31 bytes throw.
  TokenSigner signer_{crypto::Bytes(32, 7)};
};

TEST_F(TokenSignerTest, AcceptsItsOwnTokenUntilTheExpirySecond) {
  auto token = signer_.Issue(42, "s-1", 1000, 60);
  // Issued at 1000 for 60 seconds, the token expires at 1060: 1059 is the last second that passes,
  // and 1060 itself is refused.
  auto claims = signer_.Verify(token, 1059, 60);
  ASSERT_TRUE(claims);
  EXPECT_EQ(claims->accountId, 42);
  EXPECT_EQ(claims->sessionId, "s-1");
  EXPECT_EQ(claims->issuedAt, 1000);
  EXPECT_EQ(claims->expiresAt, 1060);
  EXPECT_FALSE(signer_.Verify(token, 1060, 60));
}

// A token with this key's signature but times no token of this server has:
// issued in the future, or living longer than the lifetime allowed.
TEST_F(TokenSignerTest, RefusesTimesNoIssuedTokenHas) {
  struct Case {
    std::int64_t issuedAt;
    std::int64_t lifetime;
    bool accepted;
  };
  const std::int64_t now = 1'000'000;
  // The skew limit is inclusive: exactly that far ahead passes, one second more fails. The case
  // issued 30 seconds ago with lifetime 61 would run until now + 31, so it is refused for its
  // length and not for having expired.
  for (const auto& c : {Case{now, 60, true}, Case{now + TokenSigner::kClockSkewSeconds, 60, true},
                        Case{now + TokenSigner::kClockSkewSeconds + 1, 60, false}, Case{now - 30, 61, false},
                        Case{now, 61, false}, Case{now, 100LL * 365 * 24 * 3600, false}}) {
    auto token = signer_.Issue(42, "s-1", c.issuedAt, c.lifetime);
    EXPECT_EQ(signer_.Verify(token, now, 60).has_value(), c.accepted) << c.issuedAt - now << " " << c.lifetime;
  }
}

TEST_F(TokenSignerTest, RefusesForgedAndDamagedTokens) {
  auto token = signer_.Issue(42, "s-1", 1000, 60);
  auto header = token.substr(0, token.find('.'));
  auto signature = token.substr(token.rfind('.') + 1);
  // The same claims with another account id, signed with the right key's signature.
  auto otherClaims = crypto::Base64UrlEncode(std::string(R"({"sub":"1","sid":"s-1","iat":1000,"exp":1060})"));
  // Signed with another key.
  auto otherKey = TokenSigner(crypto::Bytes(32, 8)).Issue(42, "s-1", 1000, 60);
  // The "none" algorithm with no signature.
  auto unsigned_ = crypto::Base64UrlEncode(std::string(R"({"alg":"none"})")) + "." + otherClaims + ".";
  // Time 1001 lies inside the 1000 to 1060 span of these claims, so expiry cannot be what refuses
  // them.
  for (const auto& bad : {header + "." + otherClaims + "." + signature, otherKey, unsigned_, token + ".x",
                          token.substr(0, token.size() - 2), std::string("a.b"), std::string()}) {
    EXPECT_FALSE(signer_.Verify(bad, 1001, 60)) << bad;
  }
}

TEST(TokenSignerKeyTest, RefusesShortKeys) { EXPECT_THROW(TokenSigner(crypto::Bytes(31, 1)), std::invalid_argument); }

}  // namespace
}  // namespace velmora::sample_backend
