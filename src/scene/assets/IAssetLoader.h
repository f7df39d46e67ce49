#pragma once

#include <memory>
#include <string>

#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"
#include "engine/scene/AudioClip.h"

namespace velmora {

// Loads one audio clip by its content key (through the structure name map
// and the clip cache).
class IAssetLoader {
 public:
  virtual ~IAssetLoader() = default;
  virtual engine::Task<std::shared_ptr<engine::AudioClip>> LoadAsync(std::string key,
                                                                    engine::CancellationToken token) = 0;
};

}  // namespace velmora
