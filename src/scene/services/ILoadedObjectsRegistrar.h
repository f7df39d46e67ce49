#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"

namespace velmora {

// Takes the objects of a freshly loaded model into the model's object set
// (owned by the 3D viewer).
class ILoadedObjectsRegistrar {
 public:
  virtual ~ILoadedObjectsRegistrar() = default;
  virtual void Register(const std::vector<std::shared_ptr<engine::GameObject>>& objects) = 0;
};

}  // namespace velmora
