#pragma once

#include <memory>

#include "engine/core/Transform.h"

namespace velmora {

// A source of orbit pivots consulted by the camera pivot service of the 3D
// viewer, in this order: whether it can give a pivot now, and the pivot.
class ICameraPivotSource {
 public:
  virtual ~ICameraPivotSource() = default;
  virtual bool IsReady() = 0;
  virtual std::shared_ptr<engine::Transform> Pivot() = 0;
};

}  // namespace velmora
