#pragma once

#include <string>
#include <string_view>

#include "learning/TimelineCue.h"

namespace velmora::learning {

// The lesson that runs and the cue applied last, for code that reports on
// the scene without access to the lesson player. Main thread only.
class CurrentLessonContext {
 public:
  static const std::string& EntryId();
  static void SetEntryId(std::string_view entryId);
  static const TimelineCuePtr& Cue();
  static void SetCue(TimelineCuePtr cue);

  static void SetEntry(std::string_view entryId);
  static void Set(std::string_view entryId, TimelineCuePtr cue);
  static void Clear();
};

}  // namespace velmora::learning
