#pragma once

#include "scene/structures/StructureRecord.h"

namespace velmora {

// Where the ancestor path of a structure stops.
class IAncestorPathRule {
 public:
  virtual ~IAncestorPathRule() = default;
  virtual bool Matches(const StructureRecord& record) const = 0;
  // Whether the path ends with this record (the record included).
  virtual bool IsStop(const StructureRecord& record) const = 0;
};

}  // namespace velmora
