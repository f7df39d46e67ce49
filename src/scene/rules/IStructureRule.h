#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "scene/structures/StructureRecord.h"

namespace velmora {

// What stays visible together with a structure when it is isolated; the
// first rule (in binding order) whose Matches is true applies.
class IStructureRule {
 public:
  virtual ~IStructureRule() = default;
  // A type test on the record's type text.
  virtual bool Matches(const StructureRecord* record) const = 0;
  // The objects to keep visible.
  virtual std::vector<std::shared_ptr<engine::GameObject>> Apply(const std::shared_ptr<engine::GameObject>& structure) = 0;
};

}  // namespace velmora
