// Hashes, HMAC, PBKDF2, AES-CBC, secure random bytes, Base64 and GUID text on
// OpenSSL's libcrypto (EVP interfaces).
//
// Functions that take ByteView also take text (std::string_view), which is
// used as its UTF-8 bytes. Hex output is lower case. Decoders of outside input
// (Base64, hex, AES decryption) report failure as an empty optional; only
// programming errors (a key of the wrong size) and failures of the library
// itself throw CryptoError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::crypto {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

class CryptoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// UTF-8 bytes of a text and back (the bytes are taken as they are).
Bytes ToBytes(std::string_view text);
std::string ToText(ByteView bytes);
ByteView AsBytes(std::string_view text);

std::string ToHex(ByteView bytes);
std::optional<Bytes> FromHex(std::string_view hex);  // either case, even length

// ---- Digests and MAC -----------------------------------------------------

enum class HashAlgorithm { Sha1, Sha256 };

Bytes Sha256(ByteView data);
Bytes Sha256(std::string_view text);
Bytes Sha1(ByteView data);
Bytes Sha1(std::string_view text);
std::string Sha256Hex(ByteView data);
std::string Sha256Hex(std::string_view text);
std::string Sha1Hex(ByteView data);
std::string Sha1Hex(std::string_view text);

Bytes HmacSha256(ByteView key, ByteView data);

// PBKDF2 (RFC 2898 / RFC 8018). The default hash is HMAC-SHA-1, the usual
// default of RFC 2898 key derivation. iterations must be at least 1.
Bytes Pbkdf2(ByteView password, ByteView salt, int iterations, std::size_t length,
             HashAlgorithm hash = HashAlgorithm::Sha1);
Bytes Pbkdf2(std::string_view password, ByteView salt, int iterations, std::size_t length,
             HashAlgorithm hash = HashAlgorithm::Sha1);

// Compares in time that depends only on the lengths (for secrets and tokens).
bool FixedTimeEquals(ByteView a, ByteView b);
bool FixedTimeEquals(std::string_view a, std::string_view b);

// ---- AES-CBC with PKCS#7 padding ------------------------------------------

inline constexpr std::size_t kAesBlockSize = 16;

// AES-128/192/256 chosen by the key length (16, 24 or 32 bytes); the IV is 16
// bytes. Other lengths throw CryptoError.
Bytes AesCbcEncrypt(ByteView key, ByteView iv, ByteView plain);
// Empty when the cipher text is not a whole number of blocks or its padding
// is wrong (a damaged text or, almost always, a wrong key). CBC has no
// integrity check of its own: about one wrong key in 256 still yields
// well-padded garbage, so callers that must detect tampering add a MAC.
std::optional<Bytes> AesCbcDecrypt(ByteView key, ByteView iv, ByteView cipher);

// IV ‖ cipher text with a fresh random IV, and its inverse (empty for fewer
// than 17 bytes, i.e. an IV without cipher text, or a failed decryption).
Bytes AesCbcEncryptWithRandomIv(ByteView key, ByteView plain);
std::optional<Bytes> AesCbcDecryptWithIv(ByteView key, ByteView ivAndCipher);

// ---- Random, Base64, GUID ------------------------------------------------

// From the operating system's cryptographically secure generator.
Bytes RandomBytes(std::size_t count);

// Standard alphabet with '=' padding.
std::string Base64Encode(ByteView bytes);
std::string Base64Encode(std::string_view text);
// Standard alphabet; white space (space, tab, CR, LF) is ignored; the length
// without white space must be a multiple of 4 with at most two '=' at the end.
std::optional<Bytes> Base64Decode(std::string_view text);

// URL-safe alphabet ('-' and '_'), no padding.
std::string Base64UrlEncode(ByteView bytes);
std::string Base64UrlEncode(std::string_view text);
// URL-safe alphabet, with or without '=' padding.
std::optional<Bytes> Base64UrlDecode(std::string_view text);

enum class GuidFormat {
  D,  // 8-4-4-4-12 lower-case hex digits with hyphens
  N,  // 32 lower-case hex digits
};
// A new random (version 4, RFC 4122 variant) GUID.
std::string NewGuid(GuidFormat format = GuidFormat::D);

}  // namespace engine::crypto
