#include "app/prefs/EncryptedPrefs.h"

#include <gtest/gtest.h>

#include "app/logging/FileLogService.h"
#include "engine/core/Application.h"
#include "engine/core/Crypto.h"
#include "engine/core/Files.h"
#include "engine/core/PreferencesStore.h"
#include "support/EngineTest.h"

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
