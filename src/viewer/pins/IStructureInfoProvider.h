#pragma once

#include <string>
#include <vector>

#include "scene/records/PlacementRecord.h"

namespace velmora {

// The placements (pins) of a structure, by its name.
class IStructureInfoProvider {
 public:
  virtual ~IStructureInfoProvider() = default;
  // The structure's placement records, possibly none.
  virtual std::vector<PlacementRecord> GetInfo(const std::string& structureName) = 0;
};

}  // namespace velmora
