#pragma once

#include <memory>

#include "scene/regions/IRegionAnchorRegistry.h"
#include "viewer/camera/ICameraPivotService.h"
#include "viewer/camera/IOrbitCamera.h"

namespace velmora {

// One service group of the scene facade: the orbit camera and what it turns around.
class ICameraGroup {
 public:
  virtual ~ICameraGroup() = default;

  // The orbit camera.
  virtual const std::shared_ptr<IOrbitCamera>& Camera() const = 0;
  // The object pivot (null when the scene has none).
  virtual const std::shared_ptr<ICameraPivotService>& Pivot() const = 0;
  // The anchors of the body regions.
  virtual const std::shared_ptr<IRegionAnchorRegistry>& RegionAnchors() const = 0;
};

}  // namespace velmora
