#include "backend/PkceChallenge.h"

namespace velmora {

namespace crypto = engine::crypto;

std::string PkceChallenge::CreateCodeVerifier() { return Base64UrlEncode(crypto::RandomBytes(32)); }

std::string PkceChallenge::CreateCodeChallenge(std::string_view verifier) {
  return Base64UrlEncode(crypto::Sha256(verifier));
}

std::string PkceChallenge::CreateState() { return Base64UrlEncode(crypto::RandomBytes(32)); }

std::string PkceChallenge::Base64UrlEncode(crypto::ByteView bytes) { return crypto::Base64UrlEncode(bytes); }

std::string PkceChallenge::ToBase64(crypto::ByteView bytes) { return crypto::Base64Encode(bytes); }

}  // namespace velmora
