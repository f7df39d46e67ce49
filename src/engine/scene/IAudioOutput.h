#pragma once

#include <memory>
#include <span>

namespace engine {

class AudioClip;
class AudioSource;

// What one playing source plays during one frame.
struct AudioVoice {
  // The source, for its spatial settings, mixer group and scene object.
  const AudioSource* source = nullptr;
  std::shared_ptr<AudioClip> clip;
  // Clip position at the start of the slice, in seconds.
  double startSeconds = 0.0;
  // Clip seconds the slice covers (frame time x pitch). A looping voice wraps
  // past the clip's end to its start; a voice that reached its end covers
  // only the rest of the clip.
  double clipSeconds = 0.0;
  // 0 .. 1; 0 when the source is muted.
  float volume = 1.0f;
  bool loop = false;
};

// Where played sound goes. The desktop front-end implements it over the
// sound device; without one (headless runs and tests) playback is silent but
// timed all the same. Mix is called once per frame on the main thread, after
// every playing source has advanced, with the frame's unscaled length and the
// voices of that frame (none when nothing plays).
class IAudioOutput {
 public:
  virtual ~IAudioOutput() = default;
  virtual void Mix(std::span<const AudioVoice> voices, double frameSeconds) = 0;
};

}  // namespace engine
