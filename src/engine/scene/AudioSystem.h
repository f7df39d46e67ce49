#pragma once

#include <cstddef>
#include <memory>

#include "engine/scene/IAudioOutput.h"

namespace engine {

class AudioSource;

// Drives playback: at the start of every frame (the runtime's Input phase)
// each playing source advances by the frame's unscaled time, then the output
// receives the frame's voices. Sources join when they start playing and
// leave when they stop. The list belongs to the current runtime; the output
// is a device and stays across runtimes.
class AudioSystem {
 public:
  // Null: silent (the default).
  static void SetOutput(std::shared_ptr<IAudioOutput> output);
  static std::shared_ptr<IAudioOutput> Output();
  // Sources that play or are paused.
  static std::size_t ActiveSourceCount();

  // Called by AudioSource when it starts or resumes.
  static void Register(AudioSource& source);
};

}  // namespace engine
