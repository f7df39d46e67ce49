#pragma once

#include <string>
#include <string_view>

#include "scene/regions/IRegionStepTable.h"

namespace velmora {

// The fixed step tables of the five region keys that have them (the default
// key and the four prefix keys), and the normalisation of region keys.
class RegionKeyNormalizer : public IRegionStepTable {
 public:
  const RegionSteps& GetSteps(std::string_view regionKey) const override;

  // Blank gives the default key; otherwise the key normalised (trimmed,
  // lower-cased, a side marker removed) when it has a table, else the first
  // prefix key it starts with, else the default key.
  static std::string NormalizeRegionKey(std::string_view text);
  // The table of a normalised key (the default table for any other text).
  static const RegionSteps& TableOf(std::string_view normalizedKey);
};

}  // namespace velmora
