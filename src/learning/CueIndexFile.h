#pragma once

#include <vector>

#include "engine/core/JsonRecord.h"
#include "learning/CueIndexEntry.h"

namespace velmora::learning {

// The built-in narration cue index: one entry per narration.
struct CueIndexFile {
  std::vector<CueIndexEntry> Entries;
};
VELMORA_JSON_RECORD(CueIndexFile, (Entries, "entries"))

}  // namespace velmora::learning
