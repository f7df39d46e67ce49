/*
 * Checks the settings service against stored preferences: setters change a record and raise change
 * keys, a save writes the record to PlayerPrefs, and a load reads it back and normalises it. The
 * fixture holds a store, a service and the list of raised keys, and Restart replaces them after an
 * engine restart to stand for a new run. Several tests write or read PlayerPrefs directly, so they
 * pin the stored form and not just what the getters return. The last two tests follow a save as
 * far as the file, which needs the frame to end and the workers to settle.
 */
#include "app/settings/SettingsService.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/logging/FileLogService.h"
#include "app/prefs/EncryptedPrefs.h"
#include "app/settings/SettingsKeys.h"
#include "app/settings/SettingsStore.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/PreferencesSaver.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Runtime.h"
#include "support/EngineTest.h"

namespace velmora {
namespace {

using engine::PlayerPrefs;
using Pref = SettingsPrefKeys;

// Both overrides are set through static calls, so they outlive a single test. The constructor sets
// them before the service exists, and the destructor clears them again so that the next test does
// not inherit them.
class SettingsServiceTest : public testing::EngineTest {
 protected:
  SettingsServiceTest() {
    FileLogService::ResetProcessState();
    // The encrypted settings can be read back only under the identifier they were saved with, so
    // the tests fix one instead of using the machine's own.
    engine::SystemInfo::SetDeviceIdentifierOverride("settings-device");
    Reset();
  }
  ~SettingsServiceTest() override {
    engine::SystemInfo::SetDeviceIdentifierOverride(std::nullopt);
    FileLogService::ResetProcessState();
  }

  // A new store and service, as at the start of a run.
  void Reset() {
    store = std::make_shared<SettingsStore>();
    service = std::make_shared<SettingsService>(store);
    changes.clear();
    // The subscription belongs to the service just created, so it has to be made again whenever
    // Reset replaces the service.
    service->SettingChanged().Add([this](const std::string& key) { changes.push_back(key); });
  }

  // The task must already be complete when the call returns, so tests need not run frames. A
  // failing ASSERT leaves only this helper, and the calling test runs on.
  void Load() {
    auto task = service->LoadSettingsAsync();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
  }

  void Save() {
    auto task = service->SaveSettingsAsync();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
  }

  // Does not save first: what the test has not saved is lost with the old store. The identifier is
  // set before Load because loading decrypts the SecureText fields.
  void Restart() {
    RestartEngine();
    engine::SystemInfo::SetDeviceIdentifierOverride("settings-device");
    Reset();
    Load();
  }

  std::shared_ptr<SettingsStore> store;
  std::shared_ptr<SettingsService> service;
  std::vector<std::string> changes;
};

TEST_F(SettingsServiceTest, TheServiceStartsWithTheDefaults) {
  EXPECT_EQ(service->Record(), SettingsRecord::CreateDefaultSettings());
  EXPECT_EQ(service->GetTheme(), 3);
  EXPECT_TRUE(service->GetRenderToggle());
  EXPECT_TRUE(service->GetFocusOnIsolate());
  EXPECT_TRUE(service->GetShowTips());
  EXPECT_FALSE(service->GetPivotOnSelection());
  EXPECT_FLOAT_EQ(service->GetCameraSpeedFactor(), 1.0f);
  EXPECT_EQ(service->GetLanguageCode(), LanguageCodes::NotChosen);
  EXPECT_EQ(service->Record().DefaultLanguageCode, LanguageCodes::Default);

  // Loading from empty preferences reads the stored defaults: the same
  // values, except the language code, which reads empty.
  service->SetTheme(2);
  service->SetRenderToggle(false);
  service->SetFocusOnIsolate(false);
  service->SetShowTips(false);
  service->SetCameraSpeedFactor(2.0f);
  // Nothing was saved, so this load discards the five changes above and brings the defaults back.
  Load();
  auto expected = SettingsRecord::CreateDefaultSettings();
  expected.LanguageCode = "";
  EXPECT_EQ(service->Record(), expected);
  EXPECT_EQ(service->GetTheme(), 3);
  EXPECT_TRUE(service->GetRenderToggle());
  EXPECT_TRUE(service->GetFocusOnIsolate());
  EXPECT_TRUE(service->GetShowTips());
  EXPECT_FLOAT_EQ(service->GetCameraSpeedFactor(), 1.0f);
}

TEST_F(SettingsServiceTest, EverySettingSurvivesASaveAndRestartExceptTheSessionOnes) {
  service->SetLanguageCode("en");
  service->SetTheme(2);
  service->SetRenderToggle(false);
  service->SetSessionValue(7);
  service->SetFocusOnIsolate(false);
  service->SetFlagA(true);
  service->SetPercentValue(55);
  service->SetFlagB(true);
  service->SetFlagC(true);
  service->SetNumberA(41);
  service->SetSecureTextA("name");
  service->SetSessionFlag(true);
  service->SetMultiSelectMode(true);
  service->SetFlagD(true);
  service->SetFlagE(true);
  service->SetSecureTextB("mail@example.org");
  service->SetSecureTextC("1234");
  service->SetSecureTextD("Registration");
  service->SetFlagF(true);
  service->SetLastRoute("home");
  service->SetLastSection("bone");
  service->SetTextE("text e");
  service->SetEnumValue(2);
  service->SetSoundKindMask(5);
  service->SetQuizAnswerMode(1);
  service->SetCameraSpeedFactor(1.75f);
  service->SetPivotOnSelection(true);
  service->SetShowTips(false);
  // The 28 calls above each move a setting away from its default and so raise one key each. A
  // setter added to the list has to raise this number too.
  EXPECT_EQ(changes.size(), 28u);
  Save();
  // A copy, because Restart replaces the service that owns the record.
  SettingsRecord saved = service->Record();

  Restart();
  SettingsRecord expected = saved;
  // The session values were 7 and true before the save. They alone return to their defaults; the
  // rest of the record must match field for field.
  expected.SessionValue = 0;
  expected.SessionFlag = false;
  EXPECT_EQ(service->Record(), expected);
  EXPECT_EQ(service->GetSessionValue(), 0);
  EXPECT_FALSE(service->GetSessionFlag());
  // Reset emptied the list before Load ran, so an entry here could come only from loading.
  EXPECT_TRUE(changes.empty()) << "loading raises no change events";

  // The SecureText fields never reach the preferences as plain text.
  for (auto key : {Pref::SecureTextA, Pref::SecureTextB, Pref::SecureTextC, Pref::SecureTextD}) {
    EXPECT_TRUE(PlayerPrefs::GetString(key).starts_with(EncryptedPrefs::kMarkerPrefix)) << key;
  }
  EXPECT_EQ(PlayerPrefs::GetString(Pref::SecureTextB).find("example"), std::string::npos);
}

TEST_F(SettingsServiceTest, SettersRaiseTheirChangeKeyOnlyOnARealChange) {
  service->SetLanguageCode(LanguageCodes::NotChosen);
  service->SetFocusOnIsolate(true);  // the stored int is already 1
  service->SetRenderToggle(true);
  service->SetTheme(3);
  // Speeds are compared with a tolerance: a difference of 0.00005 is no change, while the 0.0002
  // further down is one.
  service->SetCameraSpeedFactor(1.00005f);
  service->SetPivotOnSelection(false);
  EXPECT_TRUE(changes.empty());

  service->SetCameraSpeedFactor(1.0002f);
  service->SetTheme(1);  // stores the normalised 2
  // The record already holds 2, since the 1 before it was normalised, so this call raises nothing.
  service->SetTheme(2);
  service->SetLanguageCode("de");
  service->SetLanguageCode("de");
  service->SetLastRoute("profile");
  service->SetFocusOnIsolate(false);
  // Seven calls give five keys, in call order: the second theme and the second language code
  // repeat the value already held.
  EXPECT_EQ(changes, (std::vector<std::string>{std::string(SettingsChangeKeys::CameraSpeedFactor), "Theme",
                                               "LanguageCode", std::string(Pref::LastRoute), "FocusOnIsolate"}));
  EXPECT_EQ(service->Record().Theme, 2);
  EXPECT_EQ(service->Record().FocusOnIsolate, 0);
}

TEST_F(SettingsServiceTest, StoredThemesLoadNormalised) {
  // Pairs of stored and loaded value. 1 becomes 2, 2 and 3 stay, and the values outside that range
  // fall back to the default 3.
  const std::pair<int, int> cases[] = {{1, 2}, {2, 2}, {3, 3}, {0, 3}, {4, 3}, {-1, 3}};
  for (auto [stored, loaded] : cases) {
    PlayerPrefs::SetInt(Pref::Theme, stored);
    Load();
    EXPECT_EQ(service->Record().Theme, loaded) << stored;
    EXPECT_EQ(service->GetTheme(), loaded) << stored;
  }
}

TEST_F(SettingsServiceTest, StoredValuesThatNeedNormalising) {
  // Up to 1000 the stored number is taken as it is; above that it is divided by 100 with the
  // remainder dropped, so 1001 loads as 10 and 25000 as 250.
  const std::pair<int, int> percents[] = {{1000, 1000}, {1001, 10}, {25000, 250}, {5000, 50}, {0, 0}};
  for (auto [stored, loaded] : percents) {
    PlayerPrefs::SetInt(Pref::PercentValue, stored);
    Load();
    EXPECT_EQ(service->GetPercentValue(), loaded) << stored;
  }

  // An EnumValue outside its enumeration reads as 0 but is saved back unchanged.
  PlayerPrefs::SetInt(Pref::EnumValue, 17);
  Load();
  EXPECT_EQ(service->GetEnumValue(), 0);
  // The record keeps the raw 17 while the getter answers 0, which is how the save below can write
  // the unknown value back.
  EXPECT_EQ(service->Record().EnumValue, 17);
  Save();
  EXPECT_EQ(PlayerPrefs::GetInt(Pref::EnumValue), 17);

  // Booleans read true only for a stored 1.
  PlayerPrefs::SetInt(Pref::FlagA, 2);
  // ShowTips defaults to true, so reading false shows that the stored 0 was used and not the
  // default.
  PlayerPrefs::SetInt(Pref::ShowTips, 0);
  PlayerPrefs::SetInt(Pref::PivotOnSelection, 5);
  Load();
  EXPECT_FALSE(service->GetFlagA());
  EXPECT_FALSE(service->GetShowTips());
  EXPECT_FALSE(service->GetPivotOnSelection());
}

TEST_F(SettingsServiceTest, AnEncryptedSettingFromAnotherDeviceReadsEmpty) {
  service->SetSecureTextD("pending-code");
  Save();
  RestartEngine();
  // The steps of Restart are written out here because Restart would set the first identifier
  // again. The preferences stay the same and just the device differs.
  engine::SystemInfo::SetDeviceIdentifierOverride("copied-to-another-machine");
  Reset();
  Load();
  EXPECT_EQ(service->GetSecureTextD(), "");
  EXPECT_TRUE(PlayerPrefs::HasKey(Pref::SecureTextD)) << "the stored value is kept until the next save";
}

TEST_F(SettingsServiceTest, SoundsHeldSilentReadZeroButEverySaveWritesTheUsersMask) {
  service->SetSoundKindMask(5);
  // Drops the key raised by choosing the mask, so the list counts from the first hold on.
  changes.clear();
  service->HoldSoundsSilent();
  // Holds are counted: the second one raises no further key, but it needs a release of its own.
  service->HoldSoundsSilent();
  EXPECT_EQ(service->GetSoundKindMask(), 0);
  EXPECT_EQ(changes, std::vector<std::string>{std::string(SettingsChangeKeys::SoundKindMask)}) << "once, when it went silent";
  // The getter reads 0 at this point, so saving what it returns would wipe the user's 5.
  Save();
  EXPECT_EQ(PlayerPrefs::GetInt(Pref::SoundKindMask), 5);
  // A choice made meanwhile is the user's new mask; still silent.
  service->SetSoundKindMask(1);
  EXPECT_EQ(service->GetSoundKindMask(), 0);
  Save();
  EXPECT_EQ(PlayerPrefs::GetInt(Pref::SoundKindMask), 1);
  service->ReleaseSoundsSilent();
  EXPECT_EQ(service->GetSoundKindMask(), 0) << "one hold is left";
  service->ReleaseSoundsSilent();
  // One release more than there were holds. It must change nothing: the mask still reads 1 and no
  // extra key is raised.
  service->ReleaseSoundsSilent();
  EXPECT_EQ(service->GetSoundKindMask(), 1);
  EXPECT_EQ(changes.size(), 2u);
}

// There is no Load between the steps, so the answer has to follow the preferences directly and not
// the loaded record.
TEST_F(SettingsServiceTest, HasUserChosenTheme) {
  EXPECT_FALSE(service->HasUserChosenTheme()) << "no theme and no marker";
  PlayerPrefs::SetInt(Pref::Theme, 3);
  EXPECT_FALSE(service->HasUserChosenTheme()) << "the light default without the marker";
  PlayerPrefs::SetInt(Pref::Theme, 2);
  EXPECT_TRUE(service->HasUserChosenTheme()) << "a stored 2 without the marker";
  PlayerPrefs::SetInt(Pref::Theme, 3);
  PlayerPrefs::SetInt(Pref::ThemeChosenByUser, 1);
  EXPECT_TRUE(service->HasUserChosenTheme()) << "the marker";
}

TEST_F(SettingsServiceTest, SavingLeavesTheFileToAWorkerAfterTheFrameAndAShutdownStillWritesIt) {
  const auto file = engine::Runtime::Current().Prefs().File();
  // The counter is static and may have counted earlier writes, so the test compares with its value
  // at the start.
  const auto writes = engine::PreferencesSaver::WriteCount();
  service->SetLastRoute("SectionPanelView");
  Save();
  service->SetLastSection("bone");
  Save();
  EXPECT_FALSE(std::filesystem::exists(file)) << "no file work on the main thread during the frame";
  // The write is handed over once the frame ends, and then the worker has to finish. Both waits
  // are needed before the file can be read.
  Frames(1);
  SettleWorkers();
  // A separate store opened on the file shows what is on disk, where PlayerPrefs would answer from
  // memory.
  EXPECT_EQ(engine::PreferencesStore(file).GetString(Pref::LastSection), "bone");
  EXPECT_EQ(engine::PreferencesSaver::WriteCount(), writes + 1) << "the frame's saves share one write";

  service->SetLastRoute("ProfileView");
  Save();
  // No frame runs between the save and this restart, so the shutdown itself has to write the
  // pending value.
  Restart();
  EXPECT_EQ(service->GetLastRoute(), "ProfileView") << "quitting before the write still keeps it";
}

TEST_F(SettingsServiceTest, AFailedWriteIsLoggedAndTheSettingsStayInMemory) {
  // Replaces the data folder with a plain file of the same name, so the preferences file cannot be
  // created beneath it and the write fails. The check on the count proves that there was a folder
  // to remove.
  ASSERT_TRUE(std::filesystem::remove_all(DataDir() / "data") > 0);
  ASSERT_TRUE(engine::files::WriteAtomically(DataDir() / "data", "a file where the data folder should be"));
  service->SetFlagB(true);
  Save();
  Frames(1);
  SettleWorkers();
  EXPECT_FALSE(Console().Errors().empty());
  EXPECT_TRUE(service->GetFlagB());
  // Takes the blocking file away before the fixture is torn down.
  std::filesystem::remove(DataDir() / "data");
}

}  // namespace
}  // namespace velmora
