#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The fourteen content module ids in their canonical order. A module id is a
// structure type word (the canonical type order of StructureTypeNames), so a
// content key lists its modules as the type tokens of a content id part.
class ModuleOrder {
 public:
  static constexpr int kNotListed = 999;

  static const std::vector<std::string>& Ids();
  // The id's position in the list (0-based, ordinal); kNotListed when absent.
  static int PositionOf(std::string_view moduleId);
};

}  // namespace velmora
