#pragma once

#include <memory>

#include "engine/core/Object.h"

namespace velmora::learning {

// Where a model part comes from: an object already in the scene (Kind 0),
// a template from the cache (1) or a template loaded now (2).
struct PartSource {
  static constexpr int kInScene = 0;
  static constexpr int kCached = 1;
  static constexpr int kLoaded = 2;
  int Kind = kInScene;
  std::shared_ptr<engine::Object> Value;
};

}  // namespace velmora::learning
