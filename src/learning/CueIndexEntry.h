#pragma once

#include <string>
#include <vector>

#include "engine/core/JsonRecord.h"
#include "learning/ExplicitCue.h"

namespace velmora::learning {

// The explicit cues of one narration, by its key (a catalogue entry's id).
struct CueIndexEntry {
  std::string Key;
  std::vector<ExplicitCue> Cues;
};
VELMORA_JSON_RECORD(CueIndexEntry, (Key, "key"), (Cues, "cues"))

}  // namespace velmora::learning
