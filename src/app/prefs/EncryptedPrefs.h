#pragma once

#include <string>
#include <string_view>

namespace velmora {

// Sensitive texts in the engine's preferences, encrypted: stored as a marker
// prefix followed by Base64(IV ‖ AES-256-CBC cipher text of the UTF-8 text),
// with a fresh IV for every write. The key is derived with
// PBKDF2-HMAC-SHA-256 (10,000 iterations) from the device identifier and the
// salt, and cached while both stay the same.
//
// This keeps the values from being read casually in the preferences file; it
// does not protect them from someone who can read the user's files and knows
// the device identifier. The preferences file itself is mode 0600.
class EncryptedPrefs {
 public:
  static constexpr std::string_view kMarkerPrefix = "enc1:";
  static constexpr std::string_view kDefaultSalt = "velmora.prefs.v1.4f1c9e27";
  static constexpr int kIterations = 10000;

  // An empty value deletes the key. Does not save the preferences.
  static void SetEncryptedPref(std::string_view key, std::string_view value);
  // The decrypted text; the default for a missing or empty value, and (with a
  // logged warning, the stored value untouched) for one that cannot be read:
  // damaged, or written on another device.
  static std::string GetEncryptedPref(std::string_view key, std::string_view defaultValue = {});
  static bool HasEncryptedPref(std::string_view key);
  // Whether the stored value really decrypts (a test decryption).
  static bool IsEncryptedPrefReadable(std::string_view key);
  static void DeleteEncryptedPref(std::string_view key);
  static bool SaveEncryptedPrefs();

  // The salt is a setting whose default is the built-in salt, so that values
  // written with it stay readable; a deployment may set another one before
  // the first use.
  static void SetSalt(std::string_view salt);
  static std::string Salt();
};

}  // namespace velmora
