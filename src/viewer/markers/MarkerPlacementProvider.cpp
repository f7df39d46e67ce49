/*
 * Caches the scene's marker placements after the first read and hands each structure only its own.
 */
#include "viewer/markers/MarkerPlacementProvider.h"

#include <string>

#include "viewer/pins/PlacementLists.h"

namespace velmora {

void MarkerPlacementProvider::Load() {
  // Set before the read, so a failed read is not repeated on every later lookup.
  loadTried_ = true;
  records_ = PlacementLists::ReadAsset(placements_, PlacementLists::kMarkerListName, log_.get());
}

std::vector<PlacementRecord> MarkerPlacementProvider::GetRecords(std::string_view structureName) {
  if (!loadTried_) Load();
  if (!records_) {
    if (log_) log_->Warning("No marker placements are loaded, so none stand on " + std::string(structureName));
    return {};
  }
  return PlacementLists::OwnedBy(*records_, structureName);
}

}  // namespace velmora
