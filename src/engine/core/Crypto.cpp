/*
 * Wraps OpenSSL's digests, HMAC, PBKDF2 and AES-CBC in byte-vector functions and adds hex, Base64
 * and GUID text forms. Errors take two paths: wrong key or IV sizes and failed setup, hashing or
 * random generation throw CryptoError, while malformed text or ciphertext gives an empty optional
 * that callers must test. Text overloads view their characters as bytes and go on to the byte
 * versions. Calls share only constant tables, and each cipher operation gets its own context.
 */
#include "engine/core/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <array>
#include <climits>
#include <memory>

namespace engine::crypto {
namespace {

// Gives empty input a real address; with a length of zero its value does not matter.
const std::uint8_t kNothing = 0;

// OpenSSL rejects some null pointers even for zero lengths.
const std::uint8_t* DataOrDummy(ByteView bytes) { return bytes.empty() ? &kNothing : bytes.data(); }

// Several OpenSSL lengths are int: 3,000,000,000 bytes would turn into a negative length if simply
// cast, so this throws first.
int CheckedLength(std::size_t size) {
  if (size > static_cast<std::size_t>(INT_MAX)) throw CryptoError("data too large for the cipher");
  return static_cast<int>(size);
}

// Every value other than Sha1 selects SHA-256, so a new enumerator needs its own branch here.
const EVP_MD* Md(HashAlgorithm hash) { return hash == HashAlgorithm::Sha1 ? EVP_sha1() : EVP_sha256(); }

Bytes Digest(ByteView data, const EVP_MD* md) {
  Bytes out(static_cast<std::size_t>(EVP_MD_get_size(md)));
  unsigned int length = 0;
  if (EVP_Digest(DataOrDummy(data), data.size(), out.data(), &length, md, nullptr) != 1) {
    throw CryptoError("digest failed");
  }
  out.resize(length);
  return out;
}

// The key length alone picks the AES variant.
const EVP_CIPHER* AesCbc(ByteView key) {
  switch (key.size()) {
    case 16: return EVP_aes_128_cbc();
    case 24: return EVP_aes_192_cbc();
    case 32: return EVP_aes_256_cbc();
    default: throw CryptoError("AES key must be 16, 24 or 32 bytes, not " + std::to_string(key.size()));
  }
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext NewCipherContext(ByteView key, ByteView iv, bool encrypt) {
  const EVP_CIPHER* cipher = AesCbc(key);
  // OpenSSL gets only a pointer to the IV and reads a full block from it, so a shorter one must be
  // refused here.
  if (iv.size() != kAesBlockSize) throw CryptoError("AES-CBC IV must be 16 bytes");
  CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!context || EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
    throw CryptoError("cannot set up AES-CBC");
  }
  return context;
}

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kBase64Url[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Three bytes become four 6-bit digits. A rest of one byte gives two digits and a rest of two
// gives three: "M" (0x4D) is shifted to 0x4D0000, whose top digits are 19 and 16, so the result is
// "TQ==", or "TQ" without padding.
std::string EncodeBase64(ByteView bytes, const char* alphabet, bool pad) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out.push_back(alphabet[(v >> 18) & 63]);
    out.push_back(alphabet[(v >> 12) & 63]);
    out.push_back(alphabet[(v >> 6) & 63]);
    out.push_back(alphabet[v & 63]);
  }
  std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    std::uint32_t v = bytes[i] << 16;
    if (rest == 2) v |= bytes[i + 1] << 8;
    out.push_back(alphabet[(v >> 18) & 63]);
    out.push_back(alphabet[(v >> 12) & 63]);
    if (rest == 2) out.push_back(alphabet[(v >> 6) & 63]);
    if (pad) out.append(rest == 1 ? "==" : "=");
  }
  return out;
}

using DecodeTable = std::array<std::int8_t, 256>;

constexpr DecodeTable MakeTable(const char* alphabet) {
  DecodeTable table{};
  // Zero cannot mark an invalid character because it is the value of 'A', hence -1.
  for (auto& entry : table) entry = -1;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
  return table;
}

constexpr DecodeTable kBase64Table = MakeTable(kBase64);
constexpr DecodeTable kBase64UrlTable = MakeTable(kBase64Url);

// Decodes digits without padding; a length of 1 mod 4 cannot come from bytes.
std::optional<Bytes> DecodeDigits(std::string_view digits, const DecodeTable& table) {
  if (digits.size() % 4 == 1) return std::nullopt;
  Bytes out;
  out.reserve(digits.size() * 3 / 4);
  std::uint32_t buffer = 0;
  int bits = 0;
  for (char c : digits) {
    std::int8_t value = table[static_cast<unsigned char>(c)];
    if (value < 0) return std::nullopt;
    // At most 12 bits are pending at a time, so what shifts out at the top was already written.
    // For "TQ" the buffer is 19 * 64 + 16 = 1232 with 12 bits; shifting right by 4 gives 0x4D, and
    // the 4 bits left over are dropped.
    buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xFF));
    }
  }
  return out;
}

// Removes up to two '=' at the end; padding makes the length a multiple of 4.
std::optional<std::string_view> StripPadding(std::string_view text, bool required) {
  std::size_t padding = 0;
  while (padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  if (padding > 2) return std::nullopt;
  // With required set, "TQ" is refused and "TQ==" accepted; without it both pass. "TQ=" fails
  // either way, and empty text passes as zero digits.
  if ((required || padding > 0) && text.size() % 4 != 0) return std::nullopt;
  return text.substr(0, text.size() - padding);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string ToText(ByteView bytes) { return std::string(bytes.begin(), bytes.end()); }

// Copies nothing: the view is valid only as long as the text's own storage.
ByteView AsBytes(std::string_view text) {
  return ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

std::string ToHex(ByteView bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    out.push_back(kHexDigits[b >> 4]);
    out.push_back(kHexDigits[b & 15]);
  }
  return out;
}

// Accepts both letter cases but no prefix or separators; one bad digit or an odd length rejects
// the whole text. "4f" gives 4 * 16 + 15 = 79, and empty text gives empty bytes.
std::optional<Bytes> FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  Bytes out;
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    int high = HexValue(hex[i]);
    int low = HexValue(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    out.push_back(static_cast<std::uint8_t>(high << 4 | low));
  }
  return out;
}

Bytes Sha256(ByteView data) { return Digest(data, EVP_sha256()); }
Bytes Sha256(std::string_view text) { return Sha256(AsBytes(text)); }
Bytes Sha1(ByteView data) { return Digest(data, EVP_sha1()); }
Bytes Sha1(std::string_view text) { return Sha1(AsBytes(text)); }
std::string Sha256Hex(ByteView data) { return ToHex(Sha256(data)); }
std::string Sha256Hex(std::string_view text) { return ToHex(Sha256(text)); }
std::string Sha1Hex(ByteView data) { return ToHex(Sha1(data)); }
std::string Sha1Hex(std::string_view text) { return ToHex(Sha1(text)); }

Bytes HmacSha256(ByteView key, ByteView data) {
  // Sized for the largest digest OpenSSL has, then cut to the 32 bytes SHA-256 writes.
  Bytes out(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  if (HMAC(EVP_sha256(), DataOrDummy(key), CheckedLength(key.size()), DataOrDummy(data), data.size(),
           out.data(), &length) == nullptr) {
    throw CryptoError("HMAC failed");
  }
  out.resize(length);
  return out;
}

Bytes Pbkdf2(ByteView password, ByteView salt, int iterations, std::size_t length, HashAlgorithm hash) {
  if (iterations < 1) throw CryptoError("PBKDF2 needs at least one iteration");
  Bytes out(length);
  // A zero length returns without calling the library, but only after the iteration check, so bad
  // iterations throw even then.
  if (length == 0) return out;
  if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(DataOrDummy(password)), CheckedLength(password.size()),
                        DataOrDummy(salt), CheckedLength(salt.size()), iterations, Md(hash),
                        CheckedLength(length), out.data()) != 1) {
    throw CryptoError("PBKDF2 failed");
  }
  return out;
}

Bytes Pbkdf2(std::string_view password, ByteView salt, int iterations, std::size_t length, HashAlgorithm hash) {
  return Pbkdf2(AsBytes(password), salt, iterations, length, hash);
}

bool FixedTimeEquals(ByteView a, ByteView b) {
  if (a.size() != b.size()) return false;
  // CRYPTO_memcmp takes the same time wherever the bytes differ, so timing does not tell how much
  // of a secret matched. Only a length mismatch returns early, and two empty views are equal
  // without touching their pointers.
  return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool FixedTimeEquals(std::string_view a, std::string_view b) { return FixedTimeEquals(AsBytes(a), AsBytes(b)); }

Bytes AesCbcEncrypt(ByteView key, ByteView iv, ByteView plain) {
  CipherContext context = NewCipherContext(key, iv, true);
  // Padding adds 1 to 16 bytes, so one extra block is enough: 5 bytes encrypt to 16, and 16 bytes
  // to 32. The final call writes after what the update wrote, and the resize trims the rest.
  Bytes out(plain.size() + kAesBlockSize);
  int written = 0;
  int finalWritten = 0;
  if (EVP_CipherUpdate(context.get(), out.data(), &written, DataOrDummy(plain), CheckedLength(plain.size())) != 1 ||
      EVP_CipherFinal_ex(context.get(), out.data() + written, &finalWritten) != 1) {
    throw CryptoError("AES-CBC encryption failed");
  }
  out.resize(static_cast<std::size_t>(written + finalWritten));
  return out;
}

std::optional<Bytes> AesCbcDecrypt(ByteView key, ByteView iv, ByteView cipher) {
  // Comes before the ciphertext check, so a wrong key or IV size throws even when the ciphertext
  // is malformed too.
  CipherContext context = NewCipherContext(key, iv, false);
  // Padded CBC output is never empty and always whole blocks.
  if (cipher.empty() || cipher.size() % kAesBlockSize != 0) return std::nullopt;
  Bytes out(cipher.size() + kAesBlockSize);
  int written = 0;
  int finalWritten = 0;
  // Padding is the only thing checked here, so a wrong key can now and then still yield bytes.
  if (EVP_CipherUpdate(context.get(), out.data(), &written, cipher.data(), CheckedLength(cipher.size())) != 1 ||
      EVP_CipherFinal_ex(context.get(), out.data() + written, &finalWritten) != 1) {
    // OpenSSL's error queue belongs to the thread; an entry left there could be mistaken for the
    // failure of a later call. The partly decrypted bytes are wiped before their memory is
    // released.
    ERR_clear_error();  // bad padding: nothing of it is kept
    OPENSSL_cleanse(out.data(), out.size());
    return std::nullopt;
  }
  out.resize(static_cast<std::size_t>(written + finalWritten));
  return out;
}

// The result is the IV followed by the ciphertext, the layout AesCbcDecryptWithIv splits again: 5
// plain bytes give 16 + 16 = 32. A fresh IV makes equal plaintexts encrypt differently.
Bytes AesCbcEncryptWithRandomIv(ByteView key, ByteView plain) {
  Bytes iv = RandomBytes(kAesBlockSize);
  Bytes cipher = AesCbcEncrypt(key, iv, plain);
  iv.insert(iv.end(), cipher.begin(), cipher.end());
  return iv;
}

std::optional<Bytes> AesCbcDecryptWithIv(ByteView key, ByteView ivAndCipher) {
  // Exactly 16 bytes would be an IV with no ciphertext, so that is refused as well.
  if (ivAndCipher.size() <= kAesBlockSize) {
    AesCbc(key);  // a wrong key size is still a programming error
    return std::nullopt;
  }
  return AesCbcDecrypt(key, ivAndCipher.first(kAesBlockSize), ivAndCipher.subspan(kAesBlockSize));
}

Bytes RandomBytes(std::size_t count) {
  Bytes out(count);
  if (count > 0 && RAND_bytes(out.data(), CheckedLength(count)) != 1) {
    throw CryptoError("the secure random generator failed");
  }
  return out;
}

std::string Base64Encode(ByteView bytes) { return EncodeBase64(bytes, kBase64, true); }
std::string Base64Encode(std::string_view text) { return Base64Encode(AsBytes(text)); }

// Spaces, tabs and line breaks are dropped before the padding is counted, so wrapped text decodes.
// The digits are a view into the local copy, which must outlive the decoding.
std::optional<Bytes> Base64Decode(std::string_view text) {
  std::string compact;
  compact.reserve(text.size());
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact.push_back(c);
  }
  auto digits = StripPadding(compact, true);
  if (!digits) return std::nullopt;
  return DecodeDigits(*digits, kBase64Table);
}

std::string Base64UrlEncode(ByteView bytes) { return EncodeBase64(bytes, kBase64Url, false); }
std::string Base64UrlEncode(std::string_view text) { return Base64UrlEncode(AsBytes(text)); }

// Padding is optional here, and whitespace is not skipped: it has no table value, so the text is
// rejected.
std::optional<Bytes> Base64UrlDecode(std::string_view text) {
  auto digits = StripPadding(text, false);
  if (!digits) return std::nullopt;
  return DecodeDigits(*digits, kBase64UrlTable);
}

std::string NewGuid(GuidFormat format) {
  Bytes b = RandomBytes(16);
  // Only the high half of the byte changes: 0xF7 becomes 0x47, so the 13th hex digit is always 4.
  // The next line keeps six bits, so 0xF7 there becomes 0xB7 and the 17th digit is 8, 9, a or b.
  b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
  b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  std::string hex = ToHex(b);
  if (format == GuidFormat::N) return hex;
  // Groups of 8, 4, 4, 4 and 12 digits, used for every format other than N.
  return hex.substr(0, 8) + '-' + hex.substr(8, 4) + '-' + hex.substr(12, 4) + '-' + hex.substr(16, 4) + '-' +
         hex.substr(20);
}

}  // namespace engine::crypto
