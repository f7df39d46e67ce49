#pragma once

#include <string>

#include "engine/core/CancellationToken.h"
#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "learning/LessonTime.h"

namespace velmora::learning {

// The application's one narration audio player. It loads the clip of a
// narration text (a catalogue entry's id) in the current language and plays
// it, reporting progress every 0.25 s while playing and once at the end.
// Main thread only.
class INarrationPlayer {
 public:
  virtual ~INarrationPlayer() = default;

  // (elapsed, remaining, fraction 0..1).
  virtual engine::Event<LessonTime, LessonTime, float>& ProgressChanged() = 0;
  // The clip played to its end (raised once per end).
  virtual engine::Event<>& Completed() = 0;

  // The clip's length; zero without a clip.
  virtual LessonTime Duration() const = 0;
  // The playback time within [0, length]; zero without a clip.
  virtual LessonTime Position() const = 0;
  virtual bool IsLoaded() const = 0;
  virtual bool IsPlaying() const = 0;

  // Loads the narration's clip; true when a clip is ready. The same text of a
  // loaded clip changes nothing.
  virtual engine::Task<bool> LoadAsync(std::string narrationText, engine::CancellationToken token) = 0;
  virtual void Play() = 0;
  virtual void Pause() = 0;
  // Clamped to the clip; neither starts nor stops playback.
  virtual void Seek(LessonTime time) = 0;
  // Stops and rewinds to 0.
  virtual void Stop() = 0;
};

}  // namespace velmora::learning
