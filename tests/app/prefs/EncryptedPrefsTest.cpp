#include "app/prefs/EncryptedPrefs.h"

#include <gtest/gtest.h>

#include "app/logging/AppLog.h"
#include "app/logging/FileLogService.h"
#include "engine/core/Application.h"
#include "engine/core/Crypto.h"
#include "engine/core/Files.h"
#include "engine/core/PreferencesStore.h"
#include "support/EngineTest.h"
#include "ui/ShellTestSupport.h"

namespace velmora {
namespace {

using engine::PlayerPrefs;

class EncryptedPrefsTest : public testing::EngineTest {
 protected:
  EncryptedPrefsTest() {
    FileLogService::ResetProcessState();
    engine::SystemInfo::SetDeviceIdentifierOverride("device-one");
  }
  ~EncryptedPrefsTest() override {
    EncryptedPrefs::SetSalt(EncryptedPrefs::kDefaultSalt);
    engine::SystemInfo::SetDeviceIdentifierOverride(std::nullopt);
    FileLogService::ResetProcessState();
  }
};

TEST_F(EncryptedPrefsTest, ValuesRoundTripEncryptedWithAFreshIvEachTime) {
  EncryptedPrefs::SetEncryptedPref("account.email", "вера@example.org");
  std::string first = PlayerPrefs::GetString("account.email");
  EncryptedPrefs::SetEncryptedPref("account.email", "вера@example.org");
  std::string second = PlayerPrefs::GetString("account.email");
  EXPECT_TRUE(first.starts_with(EncryptedPrefs::kMarkerPrefix));
  EXPECT_EQ(first.find("example"), std::string::npos);
  EXPECT_NE(first, second);
  EXPECT_EQ(EncryptedPrefs::GetEncryptedPref("account.email"), "вера@example.org");
  EXPECT_TRUE(EncryptedPrefs::IsEncryptedPrefReadable("account.email"));

  // Both stored forms read back; one without the marker is decrypted too.
  PlayerPrefs::SetString("account.email", first.substr(EncryptedPrefs::kMarkerPrefix.size()));
  EXPECT_EQ(EncryptedPrefs::GetEncryptedPref("account.email"), "вера@example.org");
  EXPECT_TRUE(EncryptedPrefs::IsEncryptedPrefReadable("account.email"));

  // The value survives a restart, in a preferences file of mode 0600.
  EncryptedPrefs::SetEncryptedPref("account.email", "saved@example.org");
  ASSERT_TRUE(EncryptedPrefs::SaveEncryptedPrefs());
  RestartEngine();
  engine::SystemInfo::SetDeviceIdentifierOverride("device-one");
  EXPECT_EQ(EncryptedPrefs::GetEncryptedPref("account.email"), "saved@example.org");
  auto file = DataDir() / "data" / "preferences.json";
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(engine::files::ReadAllText(file)->find("saved@"), std::string::npos);
}

// The stored format by known values, computed apart from this code: the key
// is PBKDF2-HMAC-SHA-256 of the device id "device-one" with the built-in salt,
// 10,000 rounds, and the stored text is the marker, then Base64 of the IV
// 00 01 .. 0f and the AES-256-CBC cipher text of the UTF-8 value.
TEST_F(EncryptedPrefsTest, TheStoredFormatMatchesAKnownAnswerVector) {
  const std::string keyHex = "e4a8615bfab5833a836f968f36d08e055a04da0dd63b1c6e69fc0e8f62ae98d2";
  const std::string stored = "enc1:AAECAwQFBgcICQoLDA0OD/xGfnrPGydTrdsk8haW4IDlrkL1lj8Lkx/m3N4mzX1U";
  const std::string value = "вера@example.org";
  PlayerPrefs::SetString("account.email", stored);
  EXPECT_EQ(EncryptedPrefs::GetEncryptedPref("account.email"), value);

  // What the writer stores opens with the same key.
  EncryptedPrefs::SetEncryptedPref("account.email", value);
  std::string written = PlayerPrefs::GetString("account.email");
  ASSERT_TRUE(written.starts_with("enc1:"));
  auto bytes = engine::crypto::Base64Decode(std::string_view(written).substr(5));
  ASSERT_TRUE(bytes.has_value());
  auto plain = engine::crypto::AesCbcDecryptWithIv(*engine::crypto::FromHex(keyHex), *bytes);
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(engine::crypto::ToText(*plain), value);
}

TEST_F(EncryptedPrefsTest, AnEmptyValueDeletesTheKey) {
  EncryptedPrefs::SetEncryptedPref("k", "secret");
  EXPECT_TRUE(EncryptedPrefs::HasEncryptedPref("k"));
  EncryptedPrefs::SetEncryptedPref("k", "");
  EXPECT_FALSE(EncryptedPrefs::HasEncryptedPref("k"));
  EXPECT_EQ(EncryptedPrefs::GetEncryptedPref("k", "fallback"), "fallback");
  EXPECT_FALSE(EncryptedPrefs::IsEncryptedPrefReadable("k"));
  PlayerPrefs::SetString("k", "");
  EXPECT_EQ(EncryptedPrefs::GetEncryptedPref("k", "fallback"), "fallback");
  EXPECT_FALSE(EncryptedPrefs::IsEncryptedPrefReadable("k"));
  EncryptedPrefs::SetEncryptedPref("k", "x");
  EncryptedPrefs::DeleteEncryptedPref("k");
  EXPECT_FALSE(EncryptedPrefs::HasEncryptedPref("k"));
}

TEST_F(EncryptedPrefsTest, AValueFromAnotherDeviceReadsAsTheDefaultAndIsKept) {
  EncryptedPrefs::SetEncryptedPref("token", "refresh-token-value");
  std::string stored = PlayerPrefs::GetString("token");
  engine::SystemInfo::SetDeviceIdentifierOverride("device-two");
  Console().Clear();
  EXPECT_FALSE(EncryptedPrefs::IsEncryptedPrefReadable("token"));
  EXPECT_TRUE(Console().Messages().empty()) << "asking whether it is readable logs nothing";
  EXPECT_EQ(EncryptedPrefs::GetEncryptedPref("token", "none"), "none");
  EXPECT_EQ(Console().Warnings().size(), 1u);
  // With the application's log service handed over, the warning goes there.
  auto log = std::make_shared<testing::RecordingLog>();
  AppLog::Use(log);
  EXPECT_EQ(EncryptedPrefs::GetEncryptedPref("token", "none"), "none");
  AppLog::Use(nullptr);
  ASSERT_EQ(log->Warnings().size(), 1u);
  EXPECT_NE(log->Warnings()[0].message.find("\"token\" cannot be read"), std::string::npos);
  EXPECT_EQ(log->Warnings()[0].member, "GetEncryptedPref");
  EXPECT_EQ(PlayerPrefs::GetString("token"), stored) << "nothing stored is lost";
  engine::SystemInfo::SetDeviceIdentifierOverride("device-one");
  EXPECT_EQ(EncryptedPrefs::GetEncryptedPref("token"), "refresh-token-value");
}

TEST_F(EncryptedPrefsTest, DamagedValuesReadAsTheDefaultAndReportUnreadable) {
  EncryptedPrefs::SetEncryptedPref("good", "a value long enough for two cipher blocks");
  std::string good = PlayerPrefs::GetString("good");
  std::string body = good.substr(EncryptedPrefs::kMarkerPrefix.size());
  auto bytes = *engine::crypto::Base64Decode(body);
  auto flipped = bytes;
  flipped.back() ^= 0x5a;
  auto ivOnly = engine::crypto::Bytes(bytes.begin(), bytes.begin() + 16);
  auto cut = engine::crypto::Bytes(bytes.begin(), bytes.end() - 1);
  const std::string damaged[] = {
      std::string(EncryptedPrefs::kMarkerPrefix),                                       // marker only
      std::string(EncryptedPrefs::kMarkerPrefix) + "not base64 at all!",               // no Base64
      std::string(EncryptedPrefs::kMarkerPrefix) + engine::crypto::Base64Encode(ivOnly),  // IV without cipher text
      std::string(EncryptedPrefs::kMarkerPrefix) + engine::crypto::Base64Encode(cut),   // not whole blocks
      std::string(EncryptedPrefs::kMarkerPrefix) + engine::crypto::Base64Encode(flipped),  // bad padding
      "plain old text",
  };
  for (const auto& text : damaged) {
    PlayerPrefs::SetString("bad", text);
    EXPECT_FALSE(EncryptedPrefs::IsEncryptedPrefReadable("bad")) << text;
    EXPECT_EQ(EncryptedPrefs::GetEncryptedPref("bad", "default"), "default") << text;
    EXPECT_EQ(PlayerPrefs::GetString("bad"), text);
  }
}

TEST_F(EncryptedPrefsTest, TheSaltIsASettingWithTheBuiltInDefault) {
  EXPECT_EQ(EncryptedPrefs::Salt(), EncryptedPrefs::kDefaultSalt);
  EncryptedPrefs::SetEncryptedPref("k", "value");
  EncryptedPrefs::SetSalt("another deployment");
  EXPECT_FALSE(EncryptedPrefs::IsEncryptedPrefReadable("k"));
  EncryptedPrefs::SetSalt(EncryptedPrefs::kDefaultSalt);
  EXPECT_EQ(EncryptedPrefs::GetEncryptedPref("k"), "value");
}

}  // namespace
}  // namespace velmora
