/*
 * Answers pin lookups from a list that is parsed on the first GetInfo and kept until another text
 * is set.
 */
#include "viewer/pins/PlacementListComponent.h"

#include "engine/core/Resources.h"
#include "viewer/pins/PlacementLists.h"

namespace velmora {

void PlacementListComponent::SetPlacementText(std::shared_ptr<engine::TextAsset> placements) {
  placements_ = std::move(placements);
  // Forces the next lookup to parse again; after a null text it loads the built-in list.
  records_.reset();
}

std::vector<PlacementRecord> PlacementListComponent::GetInfo(std::string_view structureName) {
  if (!records_) {
    if (!placements_) placements_ = engine::Resources::LoadText(PlacementLists::kPinPlacementsPath);
    // A failed read is kept as an empty list, so its error is not logged again on every lookup.
    records_ = PlacementLists::ReadAsset(placements_, PlacementLists::kPinListName, log_.get()).value_or(std::vector<PlacementRecord>{});
  }
  return PlacementLists::OwnedBy(*records_, structureName);
}

}  // namespace velmora
