#pragma once

#include <string>

namespace velmora::learning {

// One link of a lesson text: its link id, its text as written, and where it
// starts relative to the lesson body (0..1).
struct LinkCue {
  LinkCue(std::string target, std::string text, float position)
      : Target(std::move(target)), Text(std::move(text)), Position(position) {}

  std::string Target;
  std::string Text;
  float Position = 0;
};

}  // namespace velmora::learning
