#pragma once

#include <array>
#include <string_view>

#include "app/structure/StructureType.h"

namespace velmora {

// The fixed type sets of the structure rules and relation providers.
struct StructureTypeSets {
  // Peripheral nerves: isolated with the skeleton; related to what they supply.
  static constexpr std::array<StructureType, 3> kNerves = {StructureType::Nerve, StructureType::Plexus,
                                                           StructureType::CranialNerve};
  // Type words starting with this are related like the peripheral nerves
  // ("nerveroot").
  static constexpr std::string_view kNervePrefix = "nerve";
};

}  // namespace velmora
