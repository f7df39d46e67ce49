#pragma once

#include <string>
#include <string_view>

namespace velmora {

// Key aliases: the address under which the content system stores a
// requested content key.
class IStructureNameMap {
 public:
  virtual ~IStructureNameMap() = default;
  // The mapped address, else the key itself (a blank key unchanged).
  virtual std::string Lookup(std::string_view key) const = 0;
};

}  // namespace velmora
