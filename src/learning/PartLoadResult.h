#pragma once

#include <memory>

#include "engine/core/GameObject.h"

namespace velmora::learning {

// What a part load found: the object (null when nothing was found), and
// whether that load brought it into the scene.
struct PartLoadResult {
  std::shared_ptr<engine::GameObject> Part;
  bool Created = false;
};

}  // namespace velmora::learning
