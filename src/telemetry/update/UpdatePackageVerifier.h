#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Checks that an installer comes from the application's publisher: an
// Ed25519 signature (64 bytes, Base64) over the installer's bytes, against
// the publisher's public key (32 raw bytes, Base64). Through OpenSSL's EVP
// interface; nothing of the bytes is trusted before the check passes.
class UpdatePackageVerifier {
 public:
  // The publisher key is a preference; the build ships none, so until one is
  // configured every download is refused.
  static constexpr std::string_view kPublisherKeyPreference = "update.publisher_key";
  static constexpr std::string_view kDefaultPublisherKey = "";

  // The configured key (the preference, else the default), trimmed.
  static std::string ConfiguredPublisherKey();

  // True only for a well-formed key and signature that verify over `data`.
  static bool Verify(std::span<const std::uint8_t> data, std::string_view signatureBase64,
                     std::string_view publicKeyBase64);
};

}  // namespace velmora
