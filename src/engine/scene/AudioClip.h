#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// A sound in memory: interleaved float samples in -1 .. 1, `Channels()` per
// sample frame, `Frequency()` frames per second. Like the engine, `Samples()`
// counts frames (samples per channel), not single values. Destroying a clip
// frees its samples.
class AudioClip : public Object {
 public:
  // An empty (silent) clip; each argument at least 1, else invalid_argument.
  static std::shared_ptr<AudioClip> Create(std::string name, std::int64_t lengthSamples, int channels, int frequency);
  // A clip holding the given interleaved samples (their count is rounded
  // down to whole frames).
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                                int frequency);

  AudioClip(std::string name, int channels, int frequency);

  int Channels() const { return channels_; }
  int Frequency() const { return frequency_; }
  std::int64_t Samples() const { return frames_; }
  // Seconds.
  float Length() const { return frequency_ > 0 ? static_cast<float>(static_cast<double>(frames_) / frequency_) : 0.0f; }
  double LengthSeconds() const { return frequency_ > 0 ? static_cast<double>(frames_) / frequency_ : 0.0; }

  const std::vector<float>& Data() const { return data_; }
  // Copies interleaved values starting at a frame into `out` (as many as fit
  // or remain); answers how many values were copied.
  std::size_t GetData(std::span<float> out, std::int64_t offsetSamples) const;
  // Overwrites values starting at a frame; values past the end are dropped.
  bool SetData(std::span<const float> values, std::int64_t offsetSamples);

 protected:
  void DestroyNow() override;

 private:
  int channels_;
  int frequency_;
  std::int64_t frames_ = 0;
  std::vector<float> data_;
};

}  // namespace engine
