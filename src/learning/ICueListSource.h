#pragma once

#include <string_view>
#include <vector>

#include "learning/ExplicitCue.h"

namespace velmora::learning {

// Explicit cue times of narrations, by narration key (ordinal, case-sensitive).
class ICueListSource {
 public:
  virtual ~ICueListSource() = default;

  // The cues of the key; empty for a blank or unknown key.
  virtual std::vector<ExplicitCue> GetCues(std::string_view key) = 0;
  // Replaces the key's cues (a blank key is ignored).
  virtual void SetCues(std::string_view key, const std::vector<ExplicitCue>& cues) = 0;
};

}  // namespace velmora::learning
