#pragma once

#include <vector>

#include "backend/BackendRoutes.h"
#include "engine/core/JsonRecord.h"
#include "learning/EntryViewGroup.h"
#include "learning/StructureViewItem.h"

namespace velmora::learning {

// Camera views of structures: global items and per-entry overrides. It is
// both the built-in view asset and the catalogue document's info block.
struct StructureInfoDocument {
  std::vector<StructureViewItem> Items;
  std::vector<EntryViewGroup> EntryGroups;

  bool HasItems() const { return !Items.empty(); }
};
VELMORA_JSON_RECORD(StructureInfoDocument, (Items, routes::json::catalog::kItems), (EntryGroups, routes::json::catalog::kEntryGroups))

}  // namespace velmora::learning
