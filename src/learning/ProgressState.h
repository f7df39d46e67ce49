#pragma once

#include <string>

#include "engine/core/JsonRecord.h"

namespace velmora::learning {

// The resume record of one entry: the playback mode the lesson screen
// reported and how far it got (0..1).
struct ProgressState {
  static constexpr const char* kDefaultStatus = "playing";

  std::string Status = kDefaultStatus;
  float Progress = 0;
};
VELMORA_JSON_RECORD(ProgressState, Status, Progress)

}  // namespace velmora::learning
