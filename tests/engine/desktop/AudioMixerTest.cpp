// Mixing the frame's voices for the sound device (no device needed).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/desktop/AudioMixer.h"
#include "engine/desktop/SdlAudioOutput.h"
#include "engine/scene/AudioClip.h"

namespace {

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioVoice;

std::shared_ptr<AudioClip> Ramp(int frames, int channels, int rate) {
  std::vector<float> samples;
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) samples.push_back(c == 0 ? i / 100.0f : -i / 100.0f);
  }
  return AudioClip::FromSamples("ramp", std::move(samples), channels, rate);
}

TEST(AudioMixerTest, FramesBecomeWholeSampleFramesCarryingTheRest) {
  AudioMixer mixer(1000);
  std::vector<float> out;
  std::size_t total = 0;
  for (int i = 0; i < 3; ++i) {
    mixer.Mix({}, 1.0 / 600.0, out);  // 1.666... sample frames each
    total += out.size() / 2;
    for (float v : out) EXPECT_EQ(v, 0.0f);
  }
  EXPECT_EQ(total, 5u);
}

TEST(AudioMixerTest, VoicesPlayFromTheirPositionAtTheirRateOnBothSidesAtTheirVolume) {
  AudioMixer mixer(1000);
  std::vector<float> out;
  // A mono clip at the output rate: sample i is i / 100, played from 0.01 s.
  AudioVoice mono{nullptr, Ramp(50, 1, 1000), 0.01, 0.01, 0.5f, false};
  mixer.Mix(std::span(&mono, 1), 0.01, out);
  ASSERT_EQ(out.size(), 20u);
  EXPECT_FLOAT_EQ(out[0], 0.10f * 0.5f);
  EXPECT_FLOAT_EQ(out[1], 0.10f * 0.5f) << "mono goes to both sides";
  EXPECT_FLOAT_EQ(out[18], 0.19f * 0.5f);

  // A stereo clip at half the output rate is resampled between its samples;
  // its sides stay apart.
  AudioVoice stereo{nullptr, Ramp(50, 2, 500), 0.0, 0.01, 1.0f, false};
  mixer.Mix(std::span(&stereo, 1), 0.01, out);
  EXPECT_FLOAT_EQ(out[2], 0.005f);
  EXPECT_FLOAT_EQ(out[3], -0.005f);

  // Two voices add up and the sum is kept within -1 .. 1.
  auto loud = AudioClip::FromSamples("loud", std::vector<float>(100, 0.8f), 1, 1000);
  AudioVoice voices[] = {{nullptr, loud, 0.0, 0.01, 1.0f, false}, {nullptr, loud, 0.0, 0.01, 1.0f, false}};
  mixer.Mix(voices, 0.01, out);
  EXPECT_FLOAT_EQ(out[0], 1.0f);
}

TEST(AudioMixerTest, LoopingVoicesWrapAndEndedOnesStopEarly) {
  AudioMixer mixer(1000);
  std::vector<float> out;
  auto clip = Ramp(10, 1, 1000);  // 0.01 s
  AudioVoice looping{nullptr, clip, 0.008, 0.005, 1.0f, true};
  mixer.Mix(std::span(&looping, 1), 0.005, out);
  ASSERT_EQ(out.size(), 10u);
  EXPECT_FLOAT_EQ(out[0], 0.08f);
  EXPECT_FLOAT_EQ(out[4], 0.00f) << "wrapped to the start";
  EXPECT_FLOAT_EQ(out[6], 0.01f);

  // The last 3 ms of a clip in a 5 ms frame: sound, then silence.
  AudioVoice ending{nullptr, clip, 0.007, 0.003, 1.0f, false};
  mixer.Mix(std::span(&ending, 1), 0.005, out);
  EXPECT_FLOAT_EQ(out[0], 0.07f);
  EXPECT_FLOAT_EQ(out[4], 0.09f);
  EXPECT_FLOAT_EQ(out[6], 0.0f);
  EXPECT_FLOAT_EQ(out[8], 0.0f);

  // Silent and missing voices add nothing.
  AudioVoice muted{nullptr, clip, 0.0, 0.005, 0.0f, false};
  AudioVoice none{nullptr, nullptr, 0.0, 0.005, 1.0f, false};
  AudioVoice quiet[] = {muted, none};
  mixer.Mix(quiet, 0.005, out);
  for (float v : out) EXPECT_EQ(v, 0.0f);
}

TEST(AudioMixerTest, WithoutASoundDeviceTheOutputStaysSilentAndTakesFrames) {
  // With a missing driver named there is no sound system at all. (SDL's
  // sound system stays up once started, so this runs before the test that
  // starts it with the dummy driver.)
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::string error;
  auto output = engine::SdlAudioOutput::Open(error);
  ::unsetenv("SDL_AUDIODRIVER");
  ASSERT_NE(output, nullptr);
  EXPECT_FALSE(output->HasDevice());
  EXPECT_FALSE(error.empty());
  AudioVoice voice{nullptr, Ramp(100, 1, 1000), 0.0, 0.016, 1.0f, false};
  output->Mix(std::span(&voice, 1), 0.016);
  EXPECT_EQ(output->QueuedSeconds(), 0.0);
}

TEST(AudioMixerTest, WithADeviceTheFramesSoundIsQueuedAfterAShortPreRoll) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  auto output = engine::SdlAudioOutput::Open(error);
  ::unsetenv("SDL_AUDIODRIVER");
  ASSERT_TRUE(output->HasDevice()) << error;
  engine::AudioVoice voice{nullptr, Ramp(1000, 1, 48000), 0.0, 0.016, 1.0f, false};
  output->Mix(std::span(&voice, 1), 0.016);
  // Pre-roll plus the frame, less whatever the device took meanwhile.
  EXPECT_GT(output->QueuedSeconds(), 0.016);
  EXPECT_LE(output->QueuedSeconds(), 0.05 + 0.016 + 1e-6);
  // Sound never piles up far ahead of the device.
  for (int i = 0; i < 100; ++i) output->Mix(std::span(&voice, 1), 0.016);
  EXPECT_LE(output->QueuedSeconds(), 0.25 + 1e-6);
}

}  // namespace
