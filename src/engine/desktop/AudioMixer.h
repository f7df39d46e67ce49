#pragma once

#include <span>
#include <vector>

#include "engine/scene/IAudioOutput.h"

namespace engine {

// Mixes one frame's voices into interleaved stereo float samples at a fixed
// output rate. Each voice plays from its clip position at its source's
// pitch (clip seconds per output second; without a source, the slice's clip
// seconds over the frame's length, or 1 for a slice that ends the clip),
// resampled linearly; a looping voice
// wraps to the clip's start, an ended one stops early. Mono clips go to both
// sides, stereo clips to their sides, further channels are dropped. The
// frame's length is turned into whole sample frames, carrying the remainder
// to the next frame, so the output keeps time with the frames.
class AudioMixer {
 public:
  explicit AudioMixer(int outputRate) : rate_(outputRate) {}

  int Rate() const { return rate_; }
  // Fills `out` with this frame's samples (2 values per sample frame).
  void Mix(std::span<const AudioVoice> voices, double frameSeconds, std::vector<float>& out);

 private:
  void AddVoice(const AudioVoice& voice, double frameSeconds, std::vector<float>& out) const;

  int rate_;
  double carry_ = 0.0;
};

}  // namespace engine
