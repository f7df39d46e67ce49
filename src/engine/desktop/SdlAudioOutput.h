#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/desktop/AudioMixer.h"
#include "engine/scene/IAudioOutput.h"

namespace engine {

// The engine's audio output over the SDL sound device: each frame's voices
// are mixed (AudioMixer, 48 kHz stereo) and queued to the device. The queue
// is kept a little ahead of the device (a pre-roll of silence when playback
// starts or runs dry) and never far ahead of it (a frame whose sound would
// pile up past a quarter second is dropped). Without a device the output is
// silent; the engine times playback all the same.
class SdlAudioOutput final : public IAudioOutput {
 public:
  static constexpr int kRate = 48000;

  // Opens the default sound device; an output without a device when none
  // can be opened (the reason in `error`).
  static std::shared_ptr<SdlAudioOutput> Open(std::string& error);
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;
  ~SdlAudioOutput() override;

  void Mix(std::span<const AudioVoice> voices, double frameSeconds) override;

  bool HasDevice() const { return device_ != 0; }
  // Seconds of sound waiting in the device's queue.
  double QueuedSeconds() const;

 private:
  SdlAudioOutput() : mixer_(kRate) {}

  SDL_AudioDeviceID device_ = 0;
  AudioMixer mixer_;
  std::vector<float> buffer_;
};

}  // namespace engine
