#pragma once

#include <string>
#include <vector>

#include "engine/core/JsonRecord.h"

namespace velmora {

// The structures that were hidden in one content when the main viewer was
// left, stored as JSON through the record store under the content's
// normalised key. The home screen's continue prompt reads the same record.
struct HiddenStructureRecord {
  // The content id of the model when it was saved.
  std::string ContentId;
  // The normalised content key it is stored under.
  std::string ContentKey;
  // The structure ids of the structures that were inactive.
  std::vector<std::string> HiddenIds;
  // The UTC save time ("MM/dd/yyyy HH:mm:ss").
  std::string SavedAt;
};
VELMORA_JSON_RECORD(HiddenStructureRecord, ContentId, ContentKey, HiddenIds, SavedAt)

}  // namespace velmora
