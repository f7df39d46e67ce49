#pragma once

#include <vector>

#include "engine/core/JsonRecord.h"
#include "learning/StructureGroup.h"

namespace velmora::learning {

// The built-in structure group asset.
struct StructureGroupFile {
  std::vector<StructureGroup> Groups;
};
VELMORA_JSON_RECORD(StructureGroupFile, Groups)

}  // namespace velmora::learning
