#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "learning/CameraView.h"
#include "learning/CueTargetKind.h"

namespace velmora::learning {

// One cue of a lesson timeline: a link target of the lesson text, what it
// names in the scene and how it is shown. Cues are shared by the steps that
// point at them.
struct TimelineCue {
  // The link id (or, for a jump to a target that is no cue, its normalised id).
  std::string Key;
  // The member names written in a group target; empty for other kinds.
  std::vector<std::string> GroupNames;
  CueTargetKind Kind = CueTargetKind::Structure;
  // The name the scene is asked for: a structure, a sub-target's owner, or a
  // group's text.
  std::string TargetName;
  // The target without options and prefix (the full name of a sub-target).
  std::string CleanName;
  // Milliseconds on the narration's clock; absent until cue times arrive.
  std::optional<double> TimeMs;
  bool Select = true;
  std::optional<CameraView> View;
  // Shown against a transparent rest of the model.
  bool Emphasize = false;
};

using TimelineCuePtr = std::shared_ptr<TimelineCue>;

}  // namespace velmora::learning
