#pragma once

#include <memory>

#include "scene/regions/IRegionKeyState.h"
#include "scene/services/ISceneObjectRegistry.h"

namespace velmora {

// One service group of the scene facade: the loaded model.
class IModelGroup {
 public:
  virtual ~IModelGroup() = default;

  // The loaded content id and region key.
  virtual const std::shared_ptr<IRegionKeyState>& KeyState() const = 0;
  // The model root and its structures.
  virtual const std::shared_ptr<ISceneObjectRegistry>& Objects() const = 0;
};

}  // namespace velmora
