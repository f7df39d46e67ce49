/*
 * Keeps the playback state of one source and moves its position through the clip. Play, Pause and
 * Stop only change flags and the position; Advance does the moving and describes each played slice
 * in a voice. A paused source has both playing_ and paused_ set, and Halt clears the two together.
 */
#include "engine/scene/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/scene/AudioSystem.h"
#include "engine/scene/IAudioOutput.h"

namespace engine {

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  Halt();
  position_ = 0.0;
  clip_ = std::move(clip);
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Debug::LogWarning("Can not play a disabled audio source (" + GetName() + ").");
    return;
  }
  if (!ClipAlive()) return;
  if (playing_ && paused_) {
    paused_ = false;
  } else {
    // Playing again restarts from 0, as does a finished clip, whose position rests at its length.
    // Otherwise a position set while stopped is kept.
    if (playing_ || position_ >= clip_->LengthSeconds()) position_ = 0.0;
    playing_ = true;
    paused_ = false;
  }
  AudioSystem::Register(*this);
}

void AudioSource::Pause() {
  if (playing_) paused_ = true;
}

void AudioSource::UnPause() {
  if (!IsPaused()) return;
  paused_ = false;
  AudioSystem::Register(*this);
}

void AudioSource::Stop() {
  Halt();
  position_ = 0.0;
}

void AudioSource::Halt() {
  playing_ = false;
  paused_ = false;
}

void AudioSource::SetTime(float seconds) {
  if (!ClipAlive()) return;
  // NaN is replaced first because clamp would let it through.
  position_ = std::clamp(static_cast<double>(std::isnan(seconds) ? 0.0f : seconds), 0.0, clip_->LengthSeconds());
}

std::int64_t AudioSource::TimeSamples() const {
  if (!ClipAlive()) return 0;
  return std::min(clip_->Samples(), static_cast<std::int64_t>(std::floor(position_ * clip_->Frequency())));
}

void AudioSource::SetTimeSamples(std::int64_t samples) {
  if (!ClipAlive()) return;
  position_ = static_cast<double>(std::clamp<std::int64_t>(samples, 0, clip_->Samples())) / clip_->Frequency();
}

void AudioSource::SetVolume(float volume) { volume_ = Mathf::Clamp01(volume); }
void AudioSource::SetPitch(float pitch) { pitch_ = Mathf::Clamp(pitch, 0.0f, 3.0f); }
void AudioSource::SetSpatialBlend(float blend) { spatialBlend_ = Mathf::Clamp01(blend); }
void AudioSource::SetMinDistance(float distance) { minDistance_ = std::max(0.0f, distance); }
void AudioSource::SetMaxDistance(float distance) { maxDistance_ = std::max(0.0f, distance); }

void AudioSource::RefreshActiveState() {
  bool live = IsActiveAndEnabled();
  // Acts only on a change, so repeated refreshes neither restart nor stop the sound.
  if (live == live_) return;
  live_ = live;
  if (!live) {
    Stop();
  } else if (playOnAwake_ && ClipAlive()) {
    Play();
  }
}

void AudioSource::OnDestroying() {
  live_ = false;
  Stop();
}

bool AudioSource::Advance(double seconds, AudioVoice& voice) {
  if (!playing_) return false;
  if (!ClipAlive()) {
    Stop();
    return false;
  }
  if (paused_) return false;
  double length = clip_->LengthSeconds();
  // Clip time runs at the pitch: 0.1 seconds at pitch 2 covers 0.2 seconds of clip.
  double step = seconds * pitch_;
  voice.source = this;
  voice.clip = clip_;
  voice.startSeconds = position_;
  voice.volume = mute_ ? 0.0f : volume_;
  voice.loop = loop_;
  double end = position_ + step;
  if (end < length) {
    voice.clipSeconds = step;
    position_ = end;
  } else if (loop_) {
    voice.clipSeconds = step;
    // Keeps the overshoot: in a 2 second clip, 1.9 plus 0.3 wraps to 0.2.
    position_ = std::fmod(end, length);
  } else {
    // Without looping, the same step yields only the remaining 0.1 seconds. Halt is used because
    // Stop would rewind the position.
    voice.clipSeconds = length - position_;
    position_ = length;
    Halt();
  }
  return true;
}

}  // namespace engine
