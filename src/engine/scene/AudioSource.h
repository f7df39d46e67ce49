#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/scene/AudioClip.h"

namespace engine {

struct AudioVoice;

enum class AudioRolloffMode { Logarithmic, Linear, Custom };

// Plays a clip on a scene object. Playback time follows the engine's
// unscaled clock (AudioSystem advances it at the start of each frame, so a
// test drives it by running frames):
//  - Play starts the clip: from where it was paused, from the current time
//    of a stopped source (SetTime before Play seeks), from 0 when it already
//    plays or its time is at the end. A source that is disabled or on an
//    inactive object does not play (a warning says so).
//  - Pause keeps the time; UnPause goes on from it. Stop rewinds to 0.
//  - At the clip's natural end the time stays at the clip's length and
//    IsPlaying turns false; a looping source wraps to the start instead.
//  - Disabling the source or deactivating its object stops it; enabling it
//    again plays the clip when PlayOnAwake is set (the default).
//  - Assigning another clip stops the source. A destroyed clip stops it.
class AudioSource : public Behaviour {
 public:
  AudioSource() = default;

  const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
  void SetClip(std::shared_ptr<AudioClip> clip);

  void Play();
  void Pause();
  void UnPause();
  void Stop();
  bool IsPlaying() const { return playing_ && !paused_; }
  bool IsPaused() const { return playing_ && paused_; }

  // Seconds into the clip (0 without a clip). Set: clamped to 0 .. length.
  float Time() const { return static_cast<float>(position_); }
  double TimeSeconds() const { return position_; }
  void SetTime(float seconds);
  // The same position in sample frames of the clip.
  std::int64_t TimeSamples() const;
  void SetTimeSamples(std::int64_t samples);

  float Volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0 .. 1
  // Playback speed, clamped to 0 .. 3 (no reverse play).
  float Pitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool Mute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }

  // 3D settings, kept for the output: 0 plays flat, 1 fully positioned.
  float SpatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float blend);  // clamped to 0 .. 1
  AudioRolloffMode RolloffMode() const { return rolloffMode_; }
  void SetRolloffMode(AudioRolloffMode mode) { rolloffMode_ = mode; }
  float MinDistance() const { return minDistance_; }
  void SetMinDistance(float distance);  // at least 0
  float MaxDistance() const { return maxDistance_; }
  void SetMaxDistance(float distance);  // at least 0
  // Name of the mixer group the output routes this source to (empty: the
  // master output).
  const std::string& OutputAudioMixerGroup() const { return mixerGroup_; }
  void SetOutputAudioMixerGroup(std::string group) { mixerGroup_ = std::move(group); }

 protected:
  void RefreshActiveState() override;
  void OnDestroying() override;

 private:
  friend class AudioSystem;
  friend class AudioSystemFrame;
  // Moves playback on by `seconds` of engine time; answers whether it played
  // during them and fills the voice of that slice.
  bool Advance(double seconds, AudioVoice& voice);
  bool ClipAlive() const { return clip_ && !clip_->IsDestroyed(); }
  void Halt();

  std::shared_ptr<AudioClip> clip_;
  double position_ = 0.0;
  bool playing_ = false;
  bool paused_ = false;
  bool live_ = false;
  bool registered_ = false;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = true;
  float spatialBlend_ = 0.0f;
  AudioRolloffMode rolloffMode_ = AudioRolloffMode::Logarithmic;
  float minDistance_ = 1.0f;
  float maxDistance_ = 500.0f;
  std::string mixerGroup_;
};

}  // namespace engine
