#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "scene/structures/StructureCatalog.h"

namespace velmora {

// The structure objects of the loaded model and their records.
class IStructureObjectList {
 public:
  virtual ~IStructureObjectList() = default;
  // The record of a scene object (its component's, else the catalogue's by
  // its name); null for objects that are not structures.
  virtual StructureRecordPtr FindStructureInfo(const engine::GameObject& object) = 0;
  // The loaded model's structure objects (destroyed ones may occur).
  virtual std::vector<std::shared_ptr<engine::GameObject>> StructureObjects() = 0;
};

}  // namespace velmora
