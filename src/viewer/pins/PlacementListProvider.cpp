/*
 * Parses one placement list in the constructor and answers each lookup by filtering the kept
 * records by owner.
 */
#include "viewer/pins/PlacementListProvider.h"

#include "viewer/pins/PlacementLists.h"

namespace velmora {

// log_ must stay declared before records_: members are initialised in declaration order, and
// reading the list already uses the logger.
PlacementListProvider::PlacementListProvider(std::shared_ptr<engine::TextAsset> placements,
                                             std::shared_ptr<ILogService> log)
    : log_(std::move(log)),
      records_(PlacementLists::ReadAsset(placements, PlacementLists::kPinListName, log_.get()).value_or(std::vector<PlacementRecord>{})) {}

std::vector<PlacementRecord> PlacementListProvider::GetInfo(std::string_view structureName) {
  return PlacementLists::OwnedBy(records_, structureName);
}

}  // namespace velmora
