#pragma once

#include "viewer/pins/IStructureInfoProvider.h"

namespace velmora {

// For scenes without pins: no structure has any.
class NoPlacementsProvider : public IStructureInfoProvider {
 public:
  std::vector<PlacementRecord> GetInfo(std::string_view) override { return {}; }
};

}  // namespace velmora
