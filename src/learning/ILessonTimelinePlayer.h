#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Event.h"
#include "engine/core/Text.h"
#include "learning/CatalogEntry.h"
#include "learning/LessonTime.h"

namespace velmora::learning {

// Cue key -> milliseconds on the narration's clock (keys ignoring case).
using CueTimeTable = std::unordered_map<std::string, double, engine::text::IgnoreCaseHash, engine::text::IgnoreCaseEqual>;

// Plays one catalogue entry as a timeline of cues on the 3D scene: each link
// of the entry's text is a cue, fired once when the narration's clock passes
// its time, or applied on demand. Calling order: SetViewVariant, StartLesson;
// SetCueTimes whenever a cue table for the entry is available; OnLessonTime on
// every narration report and after a seek; SetLessonProgress with the played
// fraction; JumpToCue for a clicked link or the next or previous cue;
// StopLesson when the lesson is left. Main thread only.
class ILessonTimelinePlayer {
 public:
  virtual ~ILessonTimelinePlayer() = default;

  virtual engine::Event<const CatalogEntry&>& LessonStarted() = 0;
  virtual engine::Event<>& LessonStopped() = 0;
  // The caption of the target a cue was applied to (empty when none).
  virtual engine::Event<const std::string&>& CaptionChanged() = 0;
  // True while a cue asked for by JumpToCue is being applied.
  virtual engine::Event<bool>& BusyChanged() = 0;

  virtual void StartLesson(std::string_view entryId) = 0;
  // The layout variant camera views are looked up for (1 portrait, 2 landscape).
  virtual void SetViewVariant(int variant) = 0;
  virtual void StopLesson() = 0;
  virtual void JumpToCue(std::string_view target) = 0;
  // The played fraction (clamped to 0..1): steers background loading only.
  virtual void SetLessonProgress(float progress) = 0;
  // Fires every cue whose time has come and that has not fired yet.
  virtual void OnLessonTime(LessonTime time) = 0;
  // The cue times of an entry (ids ignoring case); applied at once when the
  // entry runs, else when it starts.
  virtual void SetCueTimes(std::string_view entryId, const CueTimeTable& times) = 0;
};

}  // namespace velmora::learning
