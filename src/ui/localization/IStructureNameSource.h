#pragma once

#include <optional>
#include <string_view>

#include "ui/localization/LocalizedTextPair.h"

namespace velmora {

// The localized names of the anatomical structures, the last place the
// localization service looks a key up in. The structure catalogue of the
// scene model implements it.
class IStructureNameSource {
 public:
  virtual ~IStructureNameSource() = default;
  // The names of the structure recorded under the key, or nothing.
  virtual std::optional<LocalizedTextPair> FindStructureNames(std::string_view key) = 0;
};

}  // namespace velmora
