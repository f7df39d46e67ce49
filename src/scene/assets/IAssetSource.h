#pragma once

#include <string>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"
#include "scene/assets/LoadedAsset.h"

namespace velmora {

// Loads every scene object template behind one asset text ('label:key').
class IAssetSource {
 public:
  virtual ~IAssetSource() = default;
  virtual engine::Task<std::vector<LoadedAsset>> LoadAsync(std::string asset, engine::CancellationToken token) = 0;
};

}  // namespace velmora
