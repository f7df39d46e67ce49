#pragma once

#include <string>
#include <vector>

#include "engine/core/JsonRecord.h"
#include "learning/StructureViewItem.h"

namespace velmora::learning {

// The structure views one catalogue entry overrides.
struct EntryViewGroup {
  std::string EntryId;
  std::vector<StructureViewItem> Items;
};
VELMORA_JSON_RECORD(EntryViewGroup, EntryId, Items)

}  // namespace velmora::learning
