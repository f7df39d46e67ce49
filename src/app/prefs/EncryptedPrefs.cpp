/*
 * Encrypts texts on their way into the preferences and decrypts them on the way out, with one
 * cached key made from the device identifier and the salt. Writing goes through Encrypt and puts
 * the marker in front; reading and the readability test share Decrypt, where each failed step
 * gives nullopt. Setting or deleting a value does not save the preferences, so SaveEncryptedPrefs
 * has to follow.
 */
#include "app/prefs/EncryptedPrefs.h"

#include <optional>

#include "app/logging/AppLog.h"
#include "engine/core/Application.h"
#include "engine/core/Crypto.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Text.h"

namespace velmora {

namespace {

namespace crypto = engine::crypto;

// An empty key means that none is derived for the current salt; deviceId is the identifier the key
// was made from.
struct KeyCache {
  std::string salt{EncryptedPrefs::kDefaultSalt};
  std::string deviceId;
  crypto::Bytes key;
};

KeyCache& Cache() {
  static KeyCache cache;
  return cache;
}

const crypto::Bytes& CurrentKey() {
  auto& cache = Cache();
  std::string deviceId = engine::SystemInfo::DeviceUniqueIdentifier();
  // The identifier is compared on every call, so a changed one gives a new key, while the slow
  // derivation is skipped as long as nothing changed.
  if (cache.key.empty() || cache.deviceId != deviceId) {
    // 32 bytes are the 256 bits that AES-256 needs.
    cache.key = crypto::Pbkdf2(deviceId, crypto::AsBytes(cache.salt), EncryptedPrefs::kIterations, 32,
                               crypto::HashAlgorithm::Sha256);
    cache.deviceId = std::move(deviceId);
  }
  return cache.key;
}

std::string Encrypt(std::string_view plain) {
  return crypto::Base64Encode(crypto::AesCbcEncryptWithRandomIv(CurrentKey(), crypto::AsBytes(plain)));
}

// Nullopt when the text is no Base64, holds no cipher text, fails the padding
// check or decrypts to something that is not UTF-8 (a wrong key).
std::optional<std::string> Decrypt(std::string_view stored) {
  // The marker is optional on reading: "enc1:QUJD" and "QUJD" both go on as "QUJD". It has to go
  // before decoding because ':' is no Base64 character.
  if (stored.starts_with(EncryptedPrefs::kMarkerPrefix)) stored.remove_prefix(EncryptedPrefs::kMarkerPrefix.size());
  auto bytes = crypto::Base64Decode(stored);
  if (!bytes) return std::nullopt;
  auto plain = crypto::AesCbcDecryptWithIv(CurrentKey(), *bytes);
  if (!plain) return std::nullopt;
  std::string text = crypto::ToText(*plain);
  // A wrong key can produce valid padding by chance; this check catches garbage that got that far.
  if (!engine::text::IsValidUtf8(text)) return std::nullopt;
  return text;
}

}  // namespace

void EncryptedPrefs::SetEncryptedPref(std::string_view key, std::string_view value) {
  if (value.empty()) {
    engine::PlayerPrefs::DeleteKey(key);
    return;
  }
  engine::PlayerPrefs::SetString(key, std::string(kMarkerPrefix) + Encrypt(value));
}

std::string EncryptedPrefs::GetEncryptedPref(std::string_view key, std::string_view defaultValue) {
  if (!engine::PlayerPrefs::HasKey(key)) return std::string(defaultValue);
  std::string stored = engine::PlayerPrefs::GetString(key);
  if (stored.empty()) return std::string(defaultValue);
  if (auto plain = Decrypt(stored)) return *plain;
  AppLog::Current()->Warning("The encrypted preference \"" + std::string(key) +
                             "\" cannot be read (damaged, or written on another device); its default is used.");
  return std::string(defaultValue);
}

// True also for a value that no longer decrypts; IsEncryptedPrefReadable tells the difference.
bool EncryptedPrefs::HasEncryptedPref(std::string_view key) { return engine::PlayerPrefs::HasKey(key); }

bool EncryptedPrefs::IsEncryptedPrefReadable(std::string_view key) {
  if (!engine::PlayerPrefs::HasKey(key)) return false;
  std::string stored = engine::PlayerPrefs::GetString(key);
  // Runs the full decryption and drops the text, without the warning that GetEncryptedPref logs.
  return !stored.empty() && Decrypt(stored).has_value();
}

void EncryptedPrefs::DeleteEncryptedPref(std::string_view key) { engine::PlayerPrefs::DeleteKey(key); }

bool EncryptedPrefs::SaveEncryptedPrefs() { return engine::PlayerPrefs::Save(); }

void EncryptedPrefs::SetSalt(std::string_view salt) {
  auto& cache = Cache();
  if (cache.salt == salt) return;
  cache.salt = std::string(salt);
  // Makes the next CurrentKey derive from the new salt. Values already stored are not encrypted
  // again and still need the old salt.
  cache.key.clear();
}

std::string EncryptedPrefs::Salt() { return Cache().salt; }

}  // namespace velmora
