#pragma once

#include <memory>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/GameObject.h"
#include "engine/core/Task.h"
#include "learning/PartSource.h"

namespace velmora::learning {

// Makes scene objects of part sources under the model root, in source order.
class IPartInstantiator {
 public:
  virtual ~IPartInstantiator() = default;
  virtual engine::Task<std::vector<std::shared_ptr<engine::GameObject>>> InstantiateAsync(
      std::vector<PartSource> sources, engine::CancellationToken token) = 0;
};

}  // namespace velmora::learning
