#pragma once

#include "learning/TimelineCue.h"

namespace velmora::learning {

// One occurrence of a cue's link in the lesson text, at its relative
// position (clamped to 0..1). Several steps can share one cue.
struct CueStep {
  CueStep(TimelineCuePtr cue, float position)
      : Cue(std::move(cue)), Position(position < 0.0f ? 0.0f : (position > 1.0f ? 1.0f : position)) {}

  TimelineCuePtr Cue;
  float Position = 0.0f;
};

}  // namespace velmora::learning
