#pragma once

#include <array>

#include "engine/core/Bounds.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Plane.h"

namespace engine {

class Camera;

// Frustum tests for visibility queries.
class GeometryUtility {
 public:
  // The six planes of a camera's view volume, facing inwards, in the
  // engine's order: left, right, bottom, top, near, far.
  static std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera);
  // The same from a world-to-clip matrix (projection * world-to-camera).
  static std::array<Plane, 6> CalculateFrustumPlanes(const Matrix4x4& worldToClip);
  // Whether a box is inside or crosses the planes' volume.
  static bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);
};

}  // namespace engine
