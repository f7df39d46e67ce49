/*
 * Decides whether an installer may be used, from its bytes, the text of its signature file and a
 * public key. ReadSignatureFile only takes the text apart and proves nothing; Verify checks the
 * signature over the message that SignedMessage builds, and IsNotOlder compares versions. They
 * share one strict version parser, and malformed input gives an empty result or false.
 */
#include "telemetry/update/UpdatePackageVerifier.h"

#include <memory>

#include <openssl/evp.h>

#include "engine/core/Crypto.h"
#include "engine/core/Json.h"
#include "engine/core/Text.h"

namespace velmora {

namespace {

constexpr std::size_t kPublicKeyBytes = 32;
constexpr std::size_t kSignatureBytes = 64;
constexpr std::size_t kMaxVersionParts = 8;

// These deleters let unique_ptr free the OpenSSL objects on each return path of Verify.
struct KeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextDeleter {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// "1.4.10" as {1, 4, 10}; nothing unless it is dotted whole numbers.
std::optional<std::vector<std::uint64_t>> VersionParts(std::string_view text) {
  std::vector<std::uint64_t> parts;
  if (text.empty()) return std::nullopt;
  std::size_t start = 0;
  while (true) {
    std::size_t dot = text.find('.', start);
    std::string_view part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // Nine digits per part keep the value at 999999999 or below, so the sum below cannot overflow.
    // An empty part catches "1..2", ".1" and "1."; for the last, start equals the text's length,
    // which substr accepts.
    if (part.empty() || part.size() > 9 || parts.size() == kMaxVersionParts) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : part) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    parts.push_back(value);
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

}  // namespace

std::optional<UpdatePackageVerifier::SignedUpdate> UpdatePackageVerifier::ReadSignatureFile(std::string_view text) {
  auto document = engine::json::TryParse(text);
  if (!document || !document->is_object()) return std::nullopt;
  auto version = document->find("version");
  auto signature = document->find("signature");
  if (version == document->end() || signature == document->end() || !version->is_string() ||
      !signature->is_string()) {
    return std::nullopt;
  }
  SignedUpdate update{version->get<std::string>(), signature->get<std::string>()};
  // The version is tested here but kept as text, because the signature covers its exact
  // characters: "1.4" and "1.4.0" compare as equal yet give different messages.
  if (!VersionParts(update.Version)) return std::nullopt;
  return update;
}

std::vector<std::uint8_t> UpdatePackageVerifier::SignedMessage(std::string_view version,
                                                               std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> message;
  // For version "1.4.10" this is 15 + 6 + 1 = 22 bytes ahead of the installer's. Verify admits
  // only digits and dots in the version, so the line feed after it marks its end unambiguously.
  message.reserve(kMessagePrefix.size() + version.size() + 1 + data.size());
  message.insert(message.end(), kMessagePrefix.begin(), kMessagePrefix.end());
  message.insert(message.end(), version.begin(), version.end());
  message.push_back('\n');
  message.insert(message.end(), data.begin(), data.end());
  return message;
}

bool UpdatePackageVerifier::Verify(std::span<const std::uint8_t> data, std::string_view version,
                                   std::string_view signatureBase64, std::string_view publicKeyBase64) {
  if (!VersionParts(version)) return false;
  auto key = engine::crypto::Base64Decode(engine::text::Trim(publicKeyBase64));
  auto signature = engine::crypto::Base64Decode(engine::text::Trim(signatureBase64));
  // The lengths are checked on the decoded bytes, before OpenSSL sees them.
  if (!key || key->size() != kPublicKeyBytes || !signature || signature->size() != kSignatureBytes) return false;
  std::unique_ptr<EVP_PKEY, KeyDeleter> publicKey(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key->data(), key->size()));
  if (!publicKey) return false;
  std::unique_ptr<EVP_MD_CTX, ContextDeleter> context(EVP_MD_CTX_new());
  // Ed25519 does its own hashing, so no digest is named, and it takes the whole message in one
  // call. That is why SignedMessage joins everything into one buffer.
  if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, publicKey.get()) != 1) return false;
  const auto message = SignedMessage(version, data);
  // OpenSSL returns 0 for a mismatch and may return a negative value for other errors, so only
  // exactly 1 counts as verified.
  return EVP_DigestVerify(context.get(), signature->data(), signature->size(), message.data(), message.size()) == 1;
}

bool UpdatePackageVerifier::IsNotOlder(std::string_view offered, std::string_view running) {
  auto a = VersionParts(offered);
  auto b = VersionParts(running);
  if (!a || !b) return false;
  const std::size_t count = std::max(a->size(), b->size());
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t x = i < a->size() ? (*a)[i] : 0;
    const std::uint64_t y = i < b->size() ? (*b)[i] : 0;
    // The first difference decides, as numbers and not as text: 1.10 is later than 1.9. For 1.4
    // against 1.4.0 the missing part reads as 0, and the loop ends with both equal.
    if (x != y) return x > y;
  }
  return true;
}

}  // namespace velmora
