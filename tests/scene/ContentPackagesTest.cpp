/*
 * Checks how voice packages are fetched, switched on and off, and played for the selected object.
 * A download request runs as a task behind Running, raises events on the way, and ends by toggling
 * a sound kind in the recording double. The tests wait for that task with Finish before they read
 * the recorded flags, events and sounds.
 */
#include <gtest/gtest.h>

#include "app/logging/ConsoleLogService.h"
#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "engine/core/Crypto.h"
#include "engine/scene/ContentTestSupport.h"
#include "scene/packages/ContentPackageManager.h"
#include "support/SceneDoubles.h"

namespace velmora {
namespace {

using testing::ScriptedReply;

// The spoken-name package is served by the test server; the descriptions'
// package lives in the built-in folder.
class ContentPackagesTest : public testing::ContentTest {
 protected:
  ContentPackagesTest() {
    std::string voice = testing::AsText(testing::TestWav(20000, 8000));
    Server().On("GET", "/packages/names_ru.wav", ScriptedReply::Text(voice));
    WriteAsset("voice/info.wav", testing::AsText(testing::TestWav(400, 8000)));
    // The size and hash are computed from the very bytes the server hands out, so a change to the
    // sound needs no edit here. The names entry is remote and its InternalId repeats the package's
    // name, while the info entry points at a local file.
    WriteCatalog(R"({"Packages": [{"Name": "names_ru.wav", "Url": ")" + Server().Url("/packages/names_ru.wav") +
                 R"(", "Size": )" + std::to_string(voice.size()) + R"(, "Hash": ")" +
                 engine::crypto::Sha256Hex(std::string_view(voice)) + R"("}],
      "Entries": [
        {"Address": "Heart_name_ru", "Labels": ["voice_names_ru"], "Type": "audio", "Provider": "remote", "InternalId": "names_ru.wav"},
        {"Address": "Heart_info_ru", "Labels": ["voice_info_ru"], "Type": "audio", "InternalId": "voice/info.wav"}]})");
    RestartEngine();
    settings_->SetLanguageCode("ru");
    packages_ = std::make_shared<ContentPackageManager>(sounds_, settings_, std::make_shared<ConsoleLogService>());
    // The handlers copy what they get into the vectors below, so a test can check the order of
    // events after the run.
    packages_->FlagsChanged().Add([this](const PackageFlags& flags) { flags_.emplace_back(flags.PackA, flags.PackB); });
    packages_->DownloadStarted().Add([this] { events_.push_back("started"); });
    packages_->DownloadFinished().Add([this] { events_.push_back("finished"); });
    packages_->DownloadFailed().Add([this] { events_.push_back("failed"); });
    packages_->PackageUnavailable().Add([this] { events_.push_back("unavailable"); });
    packages_->DownloadProgress().Add([this](const PackageProgress& progress) { fractions_.push_back(progress.Fraction); });
  }
  // Waits in real time, since the download goes over a real connection to the test server. It
  // returns void because ASSERT macros need that.
  void Finish() {
    ASSERT_TRUE(UntilReal([&] { return packages_->Running().IsCompleted(); }));
  }

  std::shared_ptr<SettingsService> settings_ = std::make_shared<SettingsService>(std::make_shared<SettingsStore>());
  std::shared_ptr<testing::RecordingSounds> sounds_ = std::make_shared<testing::RecordingSounds>();
  std::shared_ptr<ContentPackageManager> packages_;
  std::vector<std::pair<bool, bool>> flags_;
  std::vector<std::string> events_;
  std::vector<float> fractions_;
};

TEST_F(ContentPackagesTest, APackIsDownloadedOnceSwitchedOnAndPlayedForTheLastSelection) {
  auto heart = engine::GameObject::Create("Heart");
  // The selection is refused but remembered: once the pack is on, its sound plays for this object
  // without a new selection.
  EXPECT_FALSE(packages_->OnObjectSelected(heart)) << "no sound kind is on";
  packages_->DownloadPackA();
  Finish();
  EXPECT_EQ(events_, (std::vector<std::string>{"started", "finished"}));
  EXPECT_FALSE(fractions_.empty());
  EXPECT_EQ(sounds_->toggled, std::vector<int>{1});
  EXPECT_EQ(flags_.back(), std::make_pair(true, false));
  ASSERT_EQ(sounds_->played.size(), 1u);
  EXPECT_EQ(sounds_->played[0], std::make_pair(std::shared_ptr<engine::Object>(heart), 1));

  EXPECT_TRUE(packages_->OnObjectSelected(heart));
  EXPECT_EQ(sounds_->played.size(), 2u);

  // Switching it off needs no download.
  packages_->DownloadPackA();
  Finish();
  EXPECT_EQ(sounds_->toggled, (std::vector<int>{1, 1}));
  EXPECT_EQ(flags_.back(), std::make_pair(false, false));
  EXPECT_EQ(events_.size(), 2u);
}

TEST_F(ContentPackagesTest, ABuiltInPackNeedsNoDownloadAndAMissingOneIsUnavailable) {
  packages_->DownloadPackB();
  Finish();
  // The info sound is a local file, so the pack goes on without a started or finished event.
  EXPECT_TRUE(events_.empty()) << "nothing to download";
  EXPECT_EQ(flags_.back(), std::make_pair(false, true));

  // The catalogue has only Russian entries, so there is nothing to find for English.
  settings_->SetLanguageCode("en");
  // Cleared so that the check after the request shows that an unavailable pack toggles nothing.
  sounds_->mask = 0;
  packages_->DownloadPackA();
  Finish();
  EXPECT_EQ(events_, (std::vector<std::string>{"unavailable"}));
  EXPECT_EQ(sounds_->mask, 0);

  // The mask was changed behind the manager's back; Refresh makes it report flags that match the
  // sounds again.
  packages_->Refresh();
  EXPECT_EQ(flags_.back(), std::make_pair(false, false));
  packages_->Stop();
  EXPECT_EQ(sounds_->stops, 1);
}

}  // namespace
}  // namespace velmora
