/*
 * Mixes the voices of one frame by addition into a stereo buffer. Mix fixes the number of sample
 * frames, clears the buffer, lets AddVoice add each voice on top and clamps the sums last. Only
 * carry_ lives from one call to the next, so Mix should be called once per frame, in order.
 */
#include "engine/desktop/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/AudioClip.h"
#include "engine/scene/AudioSource.h"

namespace engine {

void AudioMixer::Mix(std::span<const AudioVoice> voices, double frameSeconds, std::vector<float>& out) {
  // A negative frame time counts as zero. At a rate of 48000, a frame of 0.0167 s wants 801.6
  // sample frames: 801 are made and 0.6 is carried, so the next such frame wants 802.2 and makes
  // 802.
  double wanted = carry_ + std::max(0.0, frameSeconds) * rate_;
  auto frames = static_cast<std::size_t>(std::floor(wanted));
  carry_ = wanted - static_cast<double>(frames);
  out.assign(frames * 2, 0.0f);
  for (const auto& voice : voices) AddVoice(voice, frameSeconds, out);
  for (auto& sample : out) sample = std::clamp(sample, -1.0f, 1.0f);
}

void AudioMixer::AddVoice(const AudioVoice& voice, double frameSeconds, std::vector<float>& out) const {
  const auto& clip = voice.clip;
  if (!clip || clip->IsDestroyed() || clip->Samples() <= 0 || voice.volume <= 0.0f || voice.clipSeconds <= 0.0) return;
  // Without a source the slice tells the rate, except for a slice that ends
  // the clip (it covers only the rest), which plays at the clip's own rate.
  bool ends = !voice.loop && voice.startSeconds + voice.clipSeconds >= clip->LengthSeconds() - 1e-9;
  double speed = voice.source ? std::fabs(voice.source->Pitch())
                 : ends       ? 1.0
                              : (frameSeconds > 0.0 ? voice.clipSeconds / frameSeconds : 0.0);
  // A source with pitch 0 ends here, before the division by speed below.
  if (speed <= 0.0) return;
  std::size_t frames = out.size() / 2;
  // The small subtraction keeps a rounding error just above a whole number from adding a sample
  // frame. Half a clip second at speed 2 and rate 48000 gives 12000.
  auto count = std::min(frames, static_cast<std::size_t>(std::ceil(voice.clipSeconds / speed * rate_ - 1e-9)));
  const auto& data = clip->Data();
  const int channels = clip->Channels();
  const std::int64_t length = clip->Samples();
  const double clipRate = clip->Frequency();
  const double lengthSeconds = clip->LengthSeconds();
  // Interpolation asks for the frame after the current one, which can lie past the clip's end: a
  // loop takes it from the start, other voices fade to silence.
  auto sampleAt = [&](std::int64_t frame, int channel) {
    if (voice.loop) {
      frame %= length;
      if (frame < 0) frame += length;
    } else if (frame >= length) {
      return 0.0f;
    }
    return data[static_cast<std::size_t>(frame * channels + std::min(channel, channels - 1))];
  };
  for (std::size_t i = 0; i < count; ++i) {
    double t = voice.startSeconds + static_cast<double>(i) / rate_ * speed;
    if (voice.loop) {
      t = std::fmod(t, lengthSeconds);
    } else if (t >= lengthSeconds) {
      break;
    }
    // Position 10.25 mixes three quarters of clip frame 10 with a quarter of frame 11.
    double position = t * clipRate;
    auto first = static_cast<std::int64_t>(std::floor(position));
    auto weight = static_cast<float>(position - static_cast<double>(first));
    for (int side = 0; side < 2; ++side) {
      int channel = channels == 1 ? 0 : side;
      float a = sampleAt(first, channel), b = sampleAt(first + 1, channel);
      out[i * 2 + static_cast<std::size_t>(side)] += (a + (b - a) * weight) * voice.volume;
    }
  }
}

}  // namespace engine
