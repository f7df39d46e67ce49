#pragma once

#include <optional>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace velmora {

// The orbit camera of the 3D viewer.
class IOrbitCamera {
 public:
  virtual ~IOrbitCamera() = default;

  // Moves the camera to a stored pose.
  virtual void MoveTo(engine::Vector3 position, engine::Quaternion rotation, std::optional<engine::Vector3> pivot,
                      bool immediate, float durationScale, bool frameByTranslation, bool positionAlreadyFramed) = 0;
  // The current orbit pivot.
  virtual engine::Vector3 PivotPoint() const = 0;
  // The pose of the rig the camera eases towards.
  virtual engine::Vector3 TargetPosition() const = 0;
  virtual engine::Quaternion TargetRotation() const = 0;
};

}  // namespace velmora
