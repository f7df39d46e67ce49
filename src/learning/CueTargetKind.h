#pragma once

namespace velmora::learning {

// What a lesson cue's target names in the scene.
enum class CueTargetKind : int {
  // A structure (or a part) found by its name.
  Structure = 0,
  // A marker child inside a structure (a pin), written structure_suffix.
  SubTarget = 1,
  // A list, a group name or a name expression standing for several structures.
  Group = 2,
};

}  // namespace velmora::learning
