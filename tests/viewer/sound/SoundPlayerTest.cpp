/*
 * Runs a SoundPlayer against a scripted clip loader and an engine audio source, and checks which
 * clips are heard, in which order, and what cuts them short. A request goes from Play to the
 * loader, and the clips that come back a frame later are played in turn on the one source. The
 * tests advance the engine by frames and read the source's current clip by name, so a check made
 * before a frame has run sees only what the call itself did.
 */
#include "viewer/sound/SoundPlayer.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "app/logging/ConsoleLogService.h"
#include "app/settings/SettingsKeys.h"
#include "engine/core/PreferencesStore.h"
#include "support/EngineTest.h"
#include "viewer/facade/ViewerDoubles.h"

namespace velmora {
namespace {

using engine::AudioClip;
using engine::GameObject;

// Clips by kind bit, handed over after a frame, or a failure.
class FakeClipLoader : public IStructureNameResolver {
 public:
  // The cancellation token is ignored, so a load under way still ends with its clips, and it is up
  // to the player not to play them.
  engine::Task<std::vector<std::shared_ptr<AudioClip>>> LoadStructureClipsAsync(std::shared_ptr<GameObject> structure,
                                                                              int kinds,
                                                                              engine::CancellationToken) override {
    requests.emplace_back(structure->GetName(), kinds);
    co_await engine::Yield();
    if (fail) throw std::runtime_error("the sound store is gone");
    std::vector<std::shared_ptr<AudioClip>> found;
    // Bits are tried in ascending order, which gives the clips their kind order: kinds 3 yields
    // bit 1 then bit 2, kinds 2 only the second. A clip missing from the table is skipped.
    for (int bit : {1, 2}) {
      if ((kinds & bit) == 0) continue;
      auto clip = clips.find({structure->GetName(), bit});
      if (clip != clips.end()) found.push_back(clip->second);
    }
    co_return found;
  }
  std::vector<std::string> EnumerateClipKeys(const GameObject&, int) override { return {}; }
  std::string ResolveLookupName(const GameObject& structure) override { return structure.GetName(); }

  std::map<std::pair<std::string, int>, std::shared_ptr<AudioClip>> clips;
  std::vector<std::pair<std::string, int>> requests;
  bool fail = false;
};

class SoundPlayerTest : public testing::EngineTest {
 protected:
  SoundPlayerTest() {
    source_ = GameObject::Create("Sounds")->AddComponent<engine::AudioSource>();
    source_->SetPlayOnAwake(false);
    for (const auto& structure : {heart_, lung_}) {
      for (int kind : {1, 2}) {
        loader_->clips[{structure->GetName(), kind}] =
            AudioClip::Create(structure->GetName() + " " + std::to_string(kind), 4800, 1, 48000);  // 0.1 s
      }
    }
    player_ = std::make_shared<SoundPlayer>(settings_, loader_, source_, std::make_shared<ConsoleLogService>());
  }

  std::string Playing() const {
    return source_->IsPlaying() && source_->Clip() ? source_->Clip()->GetName() : std::string("silence");
  }
  // What plays, frame by frame, until it has been silent for a few frames.
  std::vector<std::string> Listen() {
    std::vector<std::string> heard;
    int quiet = 0;
    // The cap of 120 frames ends the loop for a sound that never stops. Five quiet frames in a row
    // are needed, so the frame the loader waits does not end the listening early.
    for (int frame = 0; frame < 120 && quiet < 5; ++frame) {
      Frames(1);
      std::string now = Playing();
      quiet = now == "silence" ? quiet + 1 : 0;
      // A clip heard over several frames is noted once; the same clip twice in a row would also
      // show as one entry.
      if (now != "silence" && (heard.empty() || heard.back() != now)) heard.push_back(now);
    }
    return heard;
  }

  std::shared_ptr<SettingsService> settings_ = testing::NewSettings();
  std::shared_ptr<FakeClipLoader> loader_ = std::make_shared<FakeClipLoader>();
  std::shared_ptr<engine::AudioSource> source_;
  std::shared_ptr<GameObject> heart_ = GameObject::Create("Heart");
  std::shared_ptr<GameObject> lung_ = GameObject::Create("Lung.lt");
  std::shared_ptr<SoundPlayer> player_;
};

TEST_F(SoundPlayerTest, KindsAreEnabledWhenEveryBitIsInTheMask) {
  settings_->SetSoundKindMask(1);
  EXPECT_TRUE(player_->IsKindEnabled(0));
  EXPECT_TRUE(player_->IsKindEnabled(1));
  EXPECT_FALSE(player_->IsKindEnabled(2));
  // Kind 3 needs both bits, and 3 & 1 leaves only 1.
  EXPECT_FALSE(player_->IsKindEnabled(3));
  settings_->SetSoundKindMask(3);
  EXPECT_TRUE(player_->IsKindEnabled(3));
}

TEST_F(SoundPlayerTest, TheClipsOfTheAllowedKindsPlayOneAfterAnotherInKindOrder) {
  settings_->SetSoundKindMask(3);
  player_->Play(heart_);
  EXPECT_EQ(Listen(), (std::vector<std::string>{"Heart 1", "Heart 2"}));
  EXPECT_EQ(loader_->requests, (std::vector<std::pair<std::string, int>>{{"Heart", 3}}));

  player_->Play(heart_, 2);
  EXPECT_EQ(Listen(), std::vector<std::string>{"Heart 2"}) << "a given kind plays whatever the mask says";
}

TEST_F(SoundPlayerTest, ANewRequestCancelsTheRunningSequence) {
  settings_->SetSoundKindMask(3);
  player_->Play(heart_);
  // Two frames carry the loader past its yield, while the 0.1 s clip is still sounding.
  Frames(2);
  EXPECT_EQ(Playing(), "Heart 1");
  player_->Play(lung_);
  // No frame has run since Play, so the old sound must stop inside the call, not when the new
  // clips arrive.
  EXPECT_EQ(Playing(), "silence") << "the first sequence's sound stops at the second request";
  EXPECT_EQ(Listen(), (std::vector<std::string>{"Lung.lt 1", "Lung.lt 2"})) << "only the second sequence plays";

  player_->Play(heart_);
  Frames(2);
  player_->Stop();
  EXPECT_EQ(Listen(), std::vector<std::string>{});
}

TEST_F(SoundPlayerTest, RequestsThatPlayNothingLeaveARunningSoundAlone) {
  settings_->SetSoundKindMask(3);
  player_->Play(heart_);
  Frames(2);
  settings_->SetSoundKindMask(0);
  // Three ways to ask for nothing: an empty mask, no structure and an explicit kind of 0. None may
  // reach the loader, hence the single request below.
  player_->Play(lung_);
  player_->Play(nullptr, 3);
  player_->Play(lung_, 0);
  EXPECT_EQ(Playing(), "Heart 1");
  EXPECT_EQ(loader_->requests.size(), 1u);

  player_->Stop();
  player_->Stop();
  EXPECT_EQ(Playing(), "silence");
}

TEST_F(SoundPlayerTest, AFailureInsideTheSequenceIsLoggedAsAnError) {
  loader_->fail = true;
  player_->Play(heart_, 1);
  // The loader throws after its yield, so the error can only be logged once frames have run.
  Frames(3);
  ASSERT_EQ(Console().Errors().size(), 1u);
  EXPECT_NE(Console().Errors()[0].find("the sound store is gone"), std::string::npos);
  EXPECT_EQ(Playing(), "silence");
}

TEST_F(SoundPlayerTest, TogglingAKindFlipsItsBitAndSavesTheSettings) {
  settings_->SetSoundKindMask(2);
  auto first = player_->ToggleKindAsync(1);
  ASSERT_TRUE(Until([&] { return first.IsCompleted(); }));
  // Mask 2 with bit 1 flipped is 3, and flipping it again below gives 2. The stored preference is
  // read too, to show that the value was saved and not just held in memory.
  EXPECT_EQ(settings_->GetSoundKindMask(), 3);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(SettingsPrefKeys::SoundKindMask), 3);
  auto second = player_->ToggleKindAsync(1);
  ASSERT_TRUE(Until([&] { return second.IsCompleted(); }));
  EXPECT_EQ(settings_->GetSoundKindMask(), 2);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(SettingsPrefKeys::SoundKindMask), 2);
}

}  // namespace
}  // namespace velmora
