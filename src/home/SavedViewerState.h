#pragma once

#include <string>
#include <vector>

#include "engine/core/JsonRecord.h"

namespace velmora {

// The main viewer's saved hidden structures of one content, as the home
// screen reads them back (the same JSON record the viewer writes under the
// normalised key): the content id saved, the key it is stored under, the
// hidden structure ids and the save time.
struct SavedViewerState {
  std::string ContentId;
  std::string ContentKey;
  std::vector<std::string> HiddenIds;
  std::string SavedAt;
};
VELMORA_JSON_RECORD(SavedViewerState, ContentId, ContentKey, HiddenIds, SavedAt)

}  // namespace velmora
