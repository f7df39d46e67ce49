/*
 * Checks audio playback against the engine's frame clock: tests start a source, advance whole
 * frames and compare its time, its state and the voices handed to the output. A frame lasts 1/64
 * s, so 0.5 s is exactly 32 frames. The output is static state in AudioSystem that outlives an
 * engine restart, so the fixture removes it after each test.
 */
#include "engine/scene/AudioSource.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/scene/AudioSystem.h"
#include "support/EngineTest.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;
using engine::GameObject;

// Frames of 1/64 s: exact in binary, so times compare exactly.
constexpr double kFrame = 1.0 / 64.0;

class AudioSourceTest : public velmora::testing::EngineTest {
 protected:
  AudioSourceTest() {
    // The frame length is set before the restart so that the new engine runs with it.
    options_.frameSeconds = kFrame;
    RestartEngine();
  }
  // An output left in place would receive the following tests' frames.
  ~AudioSourceTest() override { AudioSystem::SetOutput(nullptr); }

  // A silent clip of `seconds` at 8 kHz.
  static std::shared_ptr<AudioClip> Clip(double seconds, const char* name = "clip") {
    return AudioClip::Create(name, static_cast<std::int64_t>(seconds * 8000), 1, 8000);
  }
  std::shared_ptr<AudioSource> Source(std::shared_ptr<AudioClip> clip) {
    auto source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    // Set after AddComponent, so the source has no clip while it is being added and play-on-awake,
    // which is on by default, has nothing to start.
    source->SetClip(std::move(clip));
    return source;
  }
};

TEST_F(AudioSourceTest, ReachesItsNaturalEndAndStaysThere) {
  auto source = Source(Clip(1.0));
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->Time(), 0.0f);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(source->Time(), 0.5f);
  EXPECT_EQ(source->TimeSamples(), 4000);
  EXPECT_TRUE(source->IsPlaying());

  // 32 + 31 = 63 frames in, one short of the end; the next frame reaches exactly 1.0 s and ends
  // playback.
  Seconds(0.5 - kFrame);
  EXPECT_TRUE(source->IsPlaying());
  Frames(1);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_FLOAT_EQ(source->Time(), 1.0f);  // the clip's length
  Seconds(1.0);
  EXPECT_FLOAT_EQ(source->Time(), 1.0f);
  EXPECT_EQ(AudioSystem::ActiveSourceCount(), 0u);

  // Play at the end starts over.
  source->Play();
  Frames(1);
  EXPECT_FLOAT_EQ(source->Time(), static_cast<float>(kFrame));
}

TEST_F(AudioSourceTest, PauseUnpauseStopAndSeek) {
  auto source = Source(Clip(2.0));
  source->Play();
  Seconds(0.25);
  source->Pause();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(source->IsPaused());
  // Engine time passes, but the paused source keeps its place.
  Seconds(1.0);
  EXPECT_FLOAT_EQ(source->Time(), 0.25f);

  source->UnPause();
  Seconds(0.25);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_FLOAT_EQ(source->Time(), 0.5f);

  // Play on a paused source goes on from where it was.
  source->Pause();
  source->Play();
  Seconds(0.25);
  EXPECT_FLOAT_EQ(source->Time(), 0.75f);

  // Seeking while playing moves on from the new place; out of range clamps.
  source->SetTime(1.5f);
  Seconds(0.25);
  EXPECT_FLOAT_EQ(source->Time(), 1.75f);
  source->SetTime(-3.0f);
  EXPECT_EQ(source->Time(), 0.0f);
  source->SetTime(99.0f);
  EXPECT_FLOAT_EQ(source->Time(), 2.0f);

  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_FALSE(source->IsPaused());
  EXPECT_EQ(source->Time(), 0.0f);
  source->UnPause();  // nothing to resume
  Frames(2);
  EXPECT_FALSE(source->IsPlaying());

  // A stopped source starts where it was put; a playing one restarts.
  source->SetTimeSamples(8000);
  source->Play();
  Seconds(0.25);
  // 8000 samples at 8 kHz put it at 1 s, and 0.25 s of play follows.
  EXPECT_FLOAT_EQ(source->Time(), 1.25f);
  source->Play();
  EXPECT_EQ(source->Time(), 0.0f);
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, LoopWrapsAndPitchAndTimeScale) {
  auto looping = Source(Clip(0.25));
  looping->SetLoop(true);
  auto fast = Source(Clip(10.0));
  fast->SetPitch(2.0f);
  Engine().SetTimeScale(0.0);  // audio runs on unscaled time
  looping->Play();
  fast->Play();
  // 40 frames: the loop wraps twice and stands at 0.625 - 2 * 0.25 = 0.125, while pitch 2 covers
  // 1.25 s of the other clip.
  Seconds(0.625);
  EXPECT_TRUE(looping->IsPlaying());
  EXPECT_FLOAT_EQ(looping->Time(), 0.125f);
  EXPECT_FLOAT_EQ(fast->Time(), 1.25f);
  fast->SetPitch(-1.0f);  // clamped: no reverse play
  EXPECT_EQ(fast->Pitch(), 0.0f);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(fast->Time(), 1.25f);
}

TEST_F(AudioSourceTest, DisabledSourcesDoNotPlayAndDisablingStops) {
  auto source = Source(Clip(1.0));
  source->GameObjectPtr()->SetActive(false);
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(Console().Contains("Can not play a disabled audio source"));

  // Play-on-awake plays as the source becomes active with a clip.
  source->GameObjectPtr()->SetActive(true);
  EXPECT_TRUE(source->IsPlaying());
  Seconds(0.25);
  // Disabling stops and rewinds, unlike Pause, which keeps the time.
  source->SetEnabled(false);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->Time(), 0.0f);

  // Otherwise enabling the source would start it again, as activation did above.
  source->SetPlayOnAwake(false);
  source->SetEnabled(true);
  EXPECT_FALSE(source->IsPlaying());

  // Another clip stops the source; a destroyed clip too.
  source->Play();
  Seconds(0.25);
  auto other = Clip(3.0, "other");
  source->SetClip(other);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->Time(), 0.0f);
  source->Play();
  // Destroy does not act at once as DestroyImmediate does, so frames are run before looking at the
  // source.
  engine::Object::Destroy(other);
  Frames(2);
  EXPECT_FALSE(source->IsPlaying());

  // No clip: nothing plays, time reads 0.
  source->SetClip(nullptr);
  source->Play();
  source->SetTime(0.5f);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->Time(), 0.0f);
}

TEST_F(AudioSourceTest, SettingsAreClampedAndCopyable) {
  auto templateSource = Source(nullptr);
  templateSource->SetOutputAudioMixerGroup("Voice");
  templateSource->SetVolume(1.5f);
  templateSource->SetSpatialBlend(-0.5f);
  templateSource->SetRolloffMode(engine::AudioRolloffMode::Linear);
  templateSource->SetMinDistance(-1.0f);
  templateSource->SetMaxDistance(40.0f);
  EXPECT_EQ(templateSource->Volume(), 1.0f);
  EXPECT_EQ(templateSource->SpatialBlend(), 0.0f);
  EXPECT_EQ(templateSource->MinDistance(), 0.0f);

  auto copy = Source(nullptr);
  // The defaults are checked first, to show that Linear and 40 below come from the template and
  // not from a new source.
  EXPECT_TRUE(copy->PlayOnAwake());
  EXPECT_EQ(copy->RolloffMode(), engine::AudioRolloffMode::Logarithmic);
  EXPECT_EQ(copy->MaxDistance(), 500.0f);
  copy->SetOutputAudioMixerGroup(templateSource->OutputAudioMixerGroup());
  copy->SetVolume(templateSource->Volume());
  copy->SetRolloffMode(templateSource->RolloffMode());
  copy->SetMaxDistance(templateSource->MaxDistance());
  EXPECT_EQ(copy->OutputAudioMixerGroup(), "Voice");
  EXPECT_EQ(copy->RolloffMode(), engine::AudioRolloffMode::Linear);
  EXPECT_EQ(copy->MaxDistance(), 40.0f);
}

// Records what the output is given.
class RecordingOutput : public engine::IAudioOutput {
 public:
  // What one Mix call received; a call without voices is recorded too.
  struct Frame {
    double seconds;
    std::vector<engine::AudioVoice> voices;
  };
  std::vector<Frame> frames;
  // Copies the voices, because the span is only a view of the caller's storage and the tests read
  // them frames later.
  void Mix(std::span<const engine::AudioVoice> voices, double frameSeconds) override {
    frames.push_back({frameSeconds, {voices.begin(), voices.end()}});
  }
};

TEST_F(AudioSourceTest, OutputReceivesEachFramesVoices) {
  auto output = std::make_shared<RecordingOutput>();
  AudioSystem::SetOutput(output);
  // 7 samples at 128 Hz last 7/128 s, which is 3.5 frames of 1/64 s, so the fourth slice is cut
  // short.
  auto source = Source(AudioClip::Create("short", 7, 1, 128));  // 3.5 frames long
  source->SetVolume(0.5f);
  source->Play();
  Frames(1);
  // Muting takes effect from the second Mix on: the voice is still handed over, at volume 0, and
  // its time goes on.
  source->SetMute(true);
  Frames(4);
  // The output is called for silent frames too: 1 + 4 frames give five entries, the last with no
  // voices.
  ASSERT_EQ(output->frames.size(), 5u);
  const auto& first = output->frames[0];
  EXPECT_EQ(first.seconds, kFrame);
  ASSERT_EQ(first.voices.size(), 1u);
  EXPECT_EQ(first.voices[0].source, source.get());
  EXPECT_EQ(first.voices[0].startSeconds, 0.0);
  EXPECT_EQ(first.voices[0].clipSeconds, kFrame);
  EXPECT_EQ(first.voices[0].volume, 0.5f);
  EXPECT_EQ(output->frames[1].voices[0].volume, 0.0f);  // muted
  // The last slice covers only the rest of the clip; then nothing plays.
  ASSERT_EQ(output->frames[3].voices.size(), 1u);
  EXPECT_EQ(output->frames[3].voices[0].startSeconds, 3 * kFrame);
  // 7/128 - 3/64 = 1/128 s is left, half a frame.
  EXPECT_EQ(output->frames[3].voices[0].clipSeconds, kFrame / 2);
  EXPECT_TRUE(output->frames[4].voices.empty());
}

TEST_F(AudioSourceTest, PlaybackBelongsToTheRuntimeAndTheOutputStays) {
  auto output = std::make_shared<RecordingOutput>();
  AudioSystem::SetOutput(output);
  auto old = Source(Clip(5.0));
  old->Play();
  Frames(2);
  // The restart destroys the old runtime's objects; the shared pointer keeps the source readable,
  // stopped and at time 0.
  RestartEngine();
  EXPECT_TRUE(old->IsDestroyed());
  EXPECT_FALSE(old->IsPlaying());
  EXPECT_EQ(AudioSystem::ActiveSourceCount(), 0u);

  auto fresh = Source(Clip(5.0));
  fresh->Play();
  Seconds(0.5);
  EXPECT_FLOAT_EQ(fresh->Time(), 0.5f);
  EXPECT_FLOAT_EQ(old->Time(), 0.0f);
  EXPECT_EQ(AudioSystem::Output(), output);
  // 2 frames before the restart and 0.5 s * 64 = 32 after it; the restart itself mixes nothing.
  EXPECT_EQ(output->frames.size(), 2u + 32u);
}

}  // namespace
