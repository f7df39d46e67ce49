#pragma once

#include <string>
#include <vector>

#include "backend/BackendRoutes.h"
#include "engine/core/JsonRecord.h"
#include "learning/StructureViewItem.h"

namespace velmora::learning {

// The structure views one catalogue entry overrides.
struct EntryViewGroup {
  std::string EntryId;
  std::vector<StructureViewItem> Items;
};
VELMORA_JSON_RECORD(EntryViewGroup, (EntryId, routes::json::catalog::kEntryId), (Items, routes::json::catalog::kItems))

}  // namespace velmora::learning
