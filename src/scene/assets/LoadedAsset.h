#pragma once

#include <memory>

#include "engine/core/Object.h"

namespace velmora {

// One result of the asset batch loader.
struct LoadedAsset {
  // The kind of asset; the batch loader gives scene object templates.
  static constexpr int kTemplate = 2;

  int Kind = kTemplate;
  // The loaded scene object template (an engine::Prefab).
  std::shared_ptr<engine::Object> Asset;
};

}  // namespace velmora
