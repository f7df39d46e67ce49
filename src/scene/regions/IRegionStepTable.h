#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A step: canonical structure-type names, in the order content ids list them.
using RegionStep = std::vector<std::string>;
using RegionSteps = std::vector<RegionStep>;

// The order in which the structure types of a body region are added.
class IRegionStepTable {
 public:
  virtual ~IRegionStepTable() = default;
  // The table of the key RegionKeyNormalizer::NormalizeRegionKey gives.
  virtual const RegionSteps& GetSteps(std::string_view regionKey) const = 0;
};

}  // namespace velmora
