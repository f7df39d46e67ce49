#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "scene/records/PlacementRecord.h"

namespace velmora {

// Makes pin objects.
class IPinFactory {
 public:
  virtual ~IPinFactory() = default;
  // A new, styled pin of the placement under the parent.
  virtual std::shared_ptr<engine::GameObject> Create(const PlacementRecord& record, engine::Transform& parent) = 0;
};

}  // namespace velmora
