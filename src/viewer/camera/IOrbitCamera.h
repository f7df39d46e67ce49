#pragma once

#include <memory>
#include <optional>

#include "engine/core/Bounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace velmora {

// The orbit camera of the 3D viewer: every camera move of the system goes
// through it. Moves place an invisible rig that the camera eases towards,
// or run a timed transition; framing keeps the target in the part of the
// screen that side panels leave free (the screen offset).
class IOrbitCamera {
 public:
  virtual ~IOrbitCamera() = default;

  // Chooses the orbit pivot again (after a selection change, after content
  // opened).
  virtual void RecomputePivot() = 0;
  // Stops any transition and puts the rig where the camera is.
  virtual void SyncRigToCamera() = 0;
  // Frames a point from 1 unit away along the current viewing direction.
  virtual void FocusOnPoint(engine::Vector3 point, bool immediate) = 0;
  // Frames a box along the current viewing direction.
  virtual void FocusOnBounds(const engine::Bounds& bounds, bool immediate) = 0;
  // Moves to a stored pose; with a pivot the pose is scaled about it and
  // framed for the screen offset (by turning, or with frameByTranslation by
  // shifting the position unless positionAlreadyFramed).
  virtual void MoveTo(engine::Vector3 position, engine::Quaternion rotation, std::optional<engine::Vector3> pivot,
                      bool immediate, float durationScale, bool frameByTranslation, bool positionAlreadyFramed) = 0;
  // The same as SetScreenOffset(0, y).
  virtual void SetVerticalOffset(float y) = 0;
  // Pixels by which framing shifts the target right and up (half of it):
  // the width and height of the panels that cover the view.
  virtual void SetScreenOffset(float x, float y) = 0;
  // Shrinks the camera's viewport to the screen right of `left` and above
  // `bottom` pixels.
  virtual void SetViewportInsets(float left, float bottom) = 0;
  virtual engine::Vector3 PivotPoint() const = 0;
  virtual engine::Vector3 CameraPosition() const = 0;
  virtual engine::Quaternion CameraRotation() const = 0;
  // The rig's pose (where the camera is heading).
  virtual engine::Vector3 TargetPosition() const = 0;
  virtual engine::Quaternion TargetRotation() const = 0;
  // Swings the rig round the object to a view of it over `duration` seconds.
  virtual void FocusOnObject(const std::shared_ptr<engine::GameObject>& target, float duration) = 0;
  // Back to the pose, pivot and field of view of the start.
  virtual void ResetCameraView() = 0;
};

}  // namespace velmora
