/*
 * Finds a module id by a case-sensitive search through the canonical type order of
 * StructureTypeNames, so "bone" gives 0 and "Bone" gives 999.
 */
#include "app/structure/ModuleOrder.h"

#include <algorithm>

#include "app/structure/StructureTypeNames.h"

namespace velmora {

const std::vector<std::string>& ModuleOrder::Ids() { return StructureTypeNames::CanonicalTypeOrder(); }

int ModuleOrder::PositionOf(std::string_view moduleId) {
  const auto& ids = Ids();
  auto found = std::find(ids.begin(), ids.end(), moduleId);
  return found == ids.end() ? kNotListed : static_cast<int>(found - ids.begin());
}

}  // namespace velmora
