#include "telemetry/update/UpdatePackageVerifier.h"

#include <memory>

#include <openssl/evp.h>

#include "engine/core/Crypto.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Text.h"

namespace velmora {

namespace {

constexpr std::size_t kPublicKeyBytes = 32;
constexpr std::size_t kSignatureBytes = 64;

struct KeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextDeleter {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

}  // namespace

std::string UpdatePackageVerifier::ConfiguredPublisherKey() {
  auto configured = engine::text::Trim(engine::PlayerPrefs::GetString(kPublisherKeyPreference));
  return configured.empty() ? std::string(kDefaultPublisherKey) : configured;
}

bool UpdatePackageVerifier::Verify(std::span<const std::uint8_t> data, std::string_view signatureBase64,
                                   std::string_view publicKeyBase64) {
  auto key = engine::crypto::Base64Decode(engine::text::Trim(publicKeyBase64));
  auto signature = engine::crypto::Base64Decode(engine::text::Trim(signatureBase64));
  if (!key || key->size() != kPublicKeyBytes || !signature || signature->size() != kSignatureBytes) return false;
  std::unique_ptr<EVP_PKEY, KeyDeleter> publicKey(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key->data(), key->size()));
  if (!publicKey) return false;
  std::unique_ptr<EVP_MD_CTX, ContextDeleter> context(EVP_MD_CTX_new());
  if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, publicKey.get()) != 1) return false;
  return EVP_DigestVerify(context.get(), signature->data(), signature->size(), data.data(), data.size()) == 1;
}

}  // namespace velmora
