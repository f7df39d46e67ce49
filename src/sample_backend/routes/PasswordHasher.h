#pragma once

#include <string>
#include <string_view>

namespace velmora::sample_backend {

// Salted PBKDF2-HMAC-SHA256 password hashes. The stored text names its own
// iteration count, so a later change of the count still verifies old hashes:
//   pbkdf2-sha256$<iterations>$<salt, Base64>$<hash, Base64>
class PasswordHasher {
 public:
  static constexpr int kDefaultIterations = 210000;

  explicit PasswordHasher(int iterations = kDefaultIterations);

  std::string Hash(std::string_view password) const;
  // False for a wrong password and for a stored text of another form.
  bool Verify(std::string_view password, std::string_view stored) const;

 private:
  int iterations_;
};

}  // namespace velmora::sample_backend
