#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Checks that an installer comes from the application's publisher and is
// not older than what runs. The installer's detached signature file is a
// JSON object: the installer's version and an Ed25519 signature (64 bytes,
// Base64) over SignedMessage(version, installer bytes), so neither a
// signed version number nor signed bytes can be moved to another installer.
// Through OpenSSL's EVP interface; nothing of the bytes is trusted before
// the check passes.
class UpdatePackageVerifier {
 public:
  static constexpr std::string_view kMessagePrefix = "velmora-update\n";

  // The signature file's content.
  struct SignedUpdate {
    std::string Version;
    std::string Signature;
  };
  // Nothing for a text that is not such a document, or whose version is not
  // dotted whole numbers ("2", "1.4.10").
  static std::optional<SignedUpdate> ReadSignatureFile(std::string_view text);

  // kMessagePrefix, the version, a line feed, then the installer's bytes.
  static std::vector<std::uint8_t> SignedMessage(std::string_view version, std::span<const std::uint8_t> data);

  // True only for a well-formed key and signature that verify over the
  // version and the bytes.
  static bool Verify(std::span<const std::uint8_t> data, std::string_view version, std::string_view signatureBase64,
                     std::string_view publicKeyBase64);

  // Whether `offered` is the running version or a later one, comparing the
  // dotted numbers one by one (missing ones count as 0); false when either
  // is not dotted whole numbers.
  static bool IsNotOlder(std::string_view offered, std::string_view running);
};

}  // namespace velmora
