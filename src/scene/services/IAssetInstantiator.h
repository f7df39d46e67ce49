#pragma once

#include <memory>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "scene/assets/LoadedAsset.h"

namespace velmora {

// Creates the scene objects of loaded assets (owned by the 3D viewer). The
// results are engine objects; the scene load sequence keeps the scene
// objects among them.
class IAssetInstantiator {
 public:
  virtual ~IAssetInstantiator() = default;
  virtual engine::Task<std::vector<std::shared_ptr<engine::Object>>> InstantiateAsync(
      std::vector<LoadedAsset> assets, engine::CancellationToken token) = 0;
};

}  // namespace velmora
