#pragma once

#include <string>
#include <string_view>

#include "engine/core/Crypto.h"

namespace velmora {

// Proof Key for Code Exchange (RFC 7636, method S256): the sign-in keeps a
// random verifier, sends its challenge with the authorize page, and sends the
// verifier with the code exchange, so a code caught on its way back is of no
// use to anyone else. Also the random state of the browser sign-ins.
class PkceChallenge {
 public:
  static constexpr std::string_view kMethod = "S256";

  // 32 random bytes in the URL-safe alphabet without padding: 43 characters.
  static std::string CreateCodeVerifier();
  // BASE64URL(SHA-256(ASCII(verifier))), without padding.
  static std::string CreateCodeChallenge(std::string_view verifier);
  // A fresh state value, made like a verifier.
  static std::string CreateState();
  // Standard Base64, then "+" to "-", "/" to "_", and "=" removed.
  static std::string Base64UrlEncode(engine::crypto::ByteView bytes);
  static std::string ToBase64(engine::crypto::ByteView bytes);
};

}  // namespace velmora
