/*
 * Issues and checks the access tokens with one secret key held for the object's life. Issue
 * encodes a JSON header and JSON claims, joins them with a dot and signs that text. Verify
 * recomputes the signature over the same text, and only on a match decodes the two JSON parts,
 * checks their types and finally their times. A refusal gives an empty result without a reason.
 */
#include "sample_backend/routes/TokenSigner.h"

#include <stdexcept>

#include "engine/core/Json.h"

namespace velmora::sample_backend {
namespace {

namespace crypto = engine::crypto;
constexpr std::size_t kMinKeyBytes = 32;

std::string Encode(const engine::json::OrderedJson& value) {
  return crypto::Base64UrlEncode(engine::json::Dump(value));
}

}  // namespace

TokenSigner::TokenSigner(crypto::Bytes key) : key_(std::move(key)) {
  // Tests the member, since the parameter was moved from just above.
  if (key_.size() < kMinKeyBytes) throw std::invalid_argument("The token key is shorter than 32 bytes");
}

std::string TokenSigner::Issue(std::int64_t accountId, std::string_view sessionId, std::int64_t now,
                               std::int64_t lifetimeSeconds) const {
  // With now 1000 and a lifetime of 900, iat is 1000 and exp is 1900. The subject is written as
  // text because Verify refuses a numeric one. The fresh jti keeps two tokens of one session and
  // second apart.
  engine::json::OrderedJson header = {{"alg", "HS256"}, {"typ", "JWT"}};
  engine::json::OrderedJson claims = {{"sub", std::to_string(accountId)},
                                      {"sid", std::string(sessionId)},
                                      {"iat", now},
                                      {"exp", now + lifetimeSeconds},
                                      {"jti", crypto::NewGuid(crypto::GuidFormat::N)}};
  auto signingInput = Encode(header) + "." + Encode(claims);
  auto signature = crypto::HmacSha256(key_, crypto::AsBytes(signingInput));
  return signingInput + "." + crypto::Base64UrlEncode(signature);
}

std::optional<AccessClaims> TokenSigner::Verify(std::string_view token, std::int64_t now,
                                                std::int64_t maxLifetimeSeconds) const {
  auto firstDot = token.find('.');
  if (firstDot == std::string_view::npos) return std::nullopt;
  auto secondDot = token.find('.', firstDot + 1);
  if (secondDot == std::string_view::npos || token.find('.', secondDot + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  // The signed text is the part before the second dot, still encoded, exactly as Issue signed it.
  auto signingInput = token.substr(0, secondDot);
  auto signature = crypto::Base64UrlDecode(token.substr(secondDot + 1));
  if (!signature) return std::nullopt;
  auto expected = crypto::HmacSha256(key_, crypto::AsBytes(signingInput));
  // The signature is checked before anything of the token is read.
  if (!crypto::FixedTimeEquals(*signature, expected)) return std::nullopt;

  auto headerBytes = crypto::Base64UrlDecode(token.substr(0, firstDot));
  auto claimBytes = crypto::Base64UrlDecode(token.substr(firstDot + 1, secondDot - firstDot - 1));
  if (!headerBytes || !claimBytes) return std::nullopt;
  auto header = engine::json::TryParse(crypto::ToText(*headerBytes));
  auto claims = engine::json::TryParse(crypto::ToText(*claimBytes));
  if (!header || !claims || !header->is_object() || !claims->is_object()) return std::nullopt;
  // A header member of the wrong type is a refused token, never an error.
  auto algorithm = header->find("alg");
  if (algorithm == header->end() || !algorithm->is_string() || algorithm->get<std::string>() != "HS256") {
    return std::nullopt;
  }
  auto subject = claims->find("sub");
  auto session = claims->find("sid");
  auto issued = claims->find("iat");
  auto expiry = claims->find("exp");
  // Each presence test stands before its type test, as the end iterator must not be dereferenced.
  if (subject == claims->end() || !subject->is_string() || expiry == claims->end() || !expiry->is_number_integer() ||
      issued == claims->end() || !issued->is_number_integer() || session == claims->end() ||
      !session->is_string() || session->get<std::string>().empty()) {
    return std::nullopt;
  }
  AccessClaims result;
  try {
    // Catches trailing text: "12x" converts to 12 but uses 2 of 3 characters. A number beyond 64
    // bits throws and is refused too.
    std::size_t used = 0;
    auto text = subject->get<std::string>();
    result.accountId = std::stoll(text, &used);
    if (used != text.size()) return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
  result.sessionId = session->get<std::string>();
  result.issuedAt = issued->get<std::int64_t>();
  result.expiresAt = expiry->get<std::int64_t>();
  // Compared as differences of numbers that fit: a token's own times are
  // outside input once a key is known, so no sum may overflow.
  if (now >= result.expiresAt || result.issuedAt > now + kClockSkewSeconds) return std::nullopt;
  // The expiry is known to lie after now here, so the subtraction starts from a value that is not
  // hugely negative. Times 1000 and 1900 pass a maximum of 900, but not 899.
  if (result.expiresAt <= result.issuedAt || result.issuedAt < result.expiresAt - maxLifetimeSeconds) {
    return std::nullopt;
  }
  return result;
}

}  // namespace velmora::sample_backend
