#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/GameObject.h"

namespace velmora {

// The transforms of the kept objects of an isolation (missing and destroyed
// entries left out): a child of the model root is kept when its transform is
// among them.
inline std::unordered_set<const engine::Transform*> KeptTransforms(
    const std::vector<std::shared_ptr<engine::GameObject>>& kept) {
  std::unordered_set<const engine::Transform*> transforms;
  for (const auto& object : kept) {
    if (engine::IsAlive(object)) transforms.insert(&object->transform());
  }
  return transforms;
}

}  // namespace velmora
