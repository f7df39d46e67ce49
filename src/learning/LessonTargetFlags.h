#pragma once

namespace velmora::learning {

// The two target flags of a structure group, as the lesson player reads them.
struct LessonTargetFlags {
  bool First = false;
  bool Second = false;

  static constexpr LessonTargetFlags Default() { return {}; }
  friend bool operator==(const LessonTargetFlags&, const LessonTargetFlags&) = default;
};

}  // namespace velmora::learning
