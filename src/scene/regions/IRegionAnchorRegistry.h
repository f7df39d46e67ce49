#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Transform.h"

namespace velmora {

// The anchor objects of each body region: where the camera looks when the
// region is shown.
class IRegionAnchorRegistry {
 public:
  virtual ~IRegionAnchorRegistry() = default;
  // The anchors of a region key (any letter case, '_' or spaces between
  // words, a side variant); empty when there are none.
  virtual std::vector<std::shared_ptr<engine::Transform>> GetAnchors(std::string_view key) = 0;
};

}  // namespace velmora
