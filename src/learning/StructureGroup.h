#pragma once

#include <string>
#include <vector>

#include "engine/core/JsonRecord.h"

namespace velmora::learning {

// A named group of structures. Members are name expressions: structure
// names, group names, type_category pairs and wildcard patterns, each
// optionally preceded by the exclusion marker.
struct StructureGroup {
  std::string Name;
  bool First = false;
  bool Second = false;
  std::vector<std::string> Members;
};
VELMORA_JSON_RECORD(StructureGroup, Name, First, Second, Members)

}  // namespace velmora::learning
