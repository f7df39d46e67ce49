#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Crypto.h"

namespace velmora::sample_backend {

// The claims of an access token this server signed.
struct AccessClaims {
  std::int64_t accountId = 0;
  // The sign-in session the token belongs to (its refresh tokens' family):
  // the token is good only while that session lasts.
  std::string sessionId;
  // Seconds since 1970-01-01 UTC.
  std::int64_t issuedAt = 0;
  std::int64_t expiresAt = 0;
};

// Access tokens as JSON Web Tokens signed with HMAC-SHA256 ("HS256"): the
// account id as the subject, the session id, the issue and expiry times in
// seconds.
class TokenSigner {
 public:
  // How far ahead of the server's clock an issue time may lie (another
  // machine's clock, or this one set back a little).
  static constexpr std::int64_t kClockSkewSeconds = 60;

  // The key must be at least 32 bytes.
  explicit TokenSigner(engine::crypto::Bytes key);

  std::string Issue(std::int64_t accountId, std::string_view sessionId, std::int64_t now,
                    std::int64_t lifetimeSeconds) const;
  // The claims of a well-formed token with a valid signature that is good at
  // `now`; none otherwise: forged, damaged, of another algorithm, with a
  // member of the wrong type or no session, expired, issued in the future
  // (beyond the skew), or living longer than `maxLifetimeSeconds`. Never throws.
  std::optional<AccessClaims> Verify(std::string_view token, std::int64_t now, std::int64_t maxLifetimeSeconds) const;

 private:
  engine::crypto::Bytes key_;
};

}  // namespace velmora::sample_backend
