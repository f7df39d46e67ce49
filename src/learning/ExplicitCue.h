#pragma once

#include <string>

#include "engine/core/JsonRecord.h"

namespace velmora::learning {

// A cue time written out for a narration: the cue target, as the lesson
// timeline keys its cues, and the second of the narration it fires at.
struct ExplicitCue {
  std::string Name;
  double Seconds = 0;
};
VELMORA_JSON_RECORD(ExplicitCue, (Name, "name"), (Seconds, "seconds"))

}  // namespace velmora::learning
