#pragma once

#include <string_view>
#include <vector>

#include "scene/records/PlacementRecord.h"

namespace velmora {

// The placements (pins) of a structure.
class IStructureInfoProvider {
 public:
  virtual ~IStructureInfoProvider() = default;
  // The placements whose owner is the structure name (ordinal), in list
  // order; empty for a blank name or a structure without pins.
  virtual std::vector<PlacementRecord> GetInfo(std::string_view structureName) = 0;
};

}  // namespace velmora
