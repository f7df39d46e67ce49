#pragma once

#include <memory>

#include "engine/core/Transform.h"

namespace velmora {

// Which transform the orbit camera turns round when the pivot mode asks for
// an object pivot.
class ICameraPivotService {
 public:
  virtual ~ICameraPivotService() = default;
  // The explicit pivot, else the pivot of the first ready source, else a
  // fallback at the origin; never null.
  virtual std::shared_ptr<engine::Transform> GetPivot() = 0;
  virtual void SetPivot(std::shared_ptr<engine::Transform> pivot) = 0;
  // Forgets the explicit pivot.
  virtual void ResetPivot() = 0;
};

}  // namespace velmora
