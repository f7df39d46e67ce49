/*
 * Turns a password into a self-describing text and checks passwords against such texts. Hash draws
 * a new salt on each call, so Verify cannot simply hash again and compare texts: it takes the
 * salt, the count and the hash length out of the stored text and derives the hash from those. The
 * object's own iterations_ serves only Hash.
 */
#include "sample_backend/routes/PasswordHasher.h"

#include <charconv>
#include <stdexcept>
#include <vector>

#include "engine/core/Crypto.h"

namespace velmora::sample_backend {
namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
// Refuses stored texts that would make a check run for minutes.
constexpr int kMaxIterations = 10'000'000;

// Empty parts are kept, so "a$$b" gives three; the views point into the text and must not outlive
// it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    auto end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

PasswordHasher::PasswordHasher(int iterations) : iterations_(iterations) {
  if (iterations < 1 || iterations > kMaxIterations) throw std::invalid_argument("PBKDF2 iterations out of range");
}

std::string PasswordHasher::Hash(std::string_view password) const {
  namespace crypto = engine::crypto;
  auto salt = crypto::RandomBytes(kSaltBytes);
  auto hash = crypto::Pbkdf2(password, salt, iterations_, kHashBytes, crypto::HashAlgorithm::Sha256);
  return std::string(kScheme) + "$" + std::to_string(iterations_) + "$" + crypto::Base64Encode(salt) + "$" +
         crypto::Base64Encode(hash);
}

bool PasswordHasher::Verify(std::string_view password, std::string_view stored) const {
  namespace crypto = engine::crypto;
  auto parts = Split(stored, '$');
  // Base64 has no '$', so a well-formed text splits into exactly four parts.
  if (parts.size() != 4 || parts[0] != kScheme) return false;
  int iterations = 0;
  auto [end, error] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), iterations);
  // from_chars reports an overflowing number as an error, and the end test refuses digits followed
  // by anything else, such as "1000x".
  if (error != std::errc() || end != parts[1].data() + parts[1].size() || iterations < 1 ||
      iterations > kMaxIterations) {
    return false;
  }
  auto salt = crypto::Base64Decode(parts[2]);
  auto expected = crypto::Base64Decode(parts[3]);
  // An empty expected hash would ask for zero bytes, and two empty hashes are equal whatever the
  // password.
  if (!salt || !expected || expected->empty()) return false;
  auto actual = crypto::Pbkdf2(password, *salt, iterations, expected->size(), crypto::HashAlgorithm::Sha256);
  return crypto::FixedTimeEquals(actual, *expected);
}

}  // namespace velmora::sample_backend
