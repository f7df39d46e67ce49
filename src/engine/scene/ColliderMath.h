#pragma once

#include "engine/core/Matrix4x4.h"

namespace engine::collider_math {

// A surface normal from an object's space to the world: the transpose of
// the world-to-local matrix keeps it perpendicular under any scale.
inline Vector3 WorldNormal(const Matrix4x4& worldToLocal, Vector3 localNormal) {
  return Vector3(worldToLocal(0, 0) * localNormal.x + worldToLocal(1, 0) * localNormal.y +
                     worldToLocal(2, 0) * localNormal.z,
                 worldToLocal(0, 1) * localNormal.x + worldToLocal(1, 1) * localNormal.y +
                     worldToLocal(2, 1) * localNormal.z,
                 worldToLocal(0, 2) * localNormal.x + worldToLocal(1, 2) * localNormal.y +
                     worldToLocal(2, 2) * localNormal.z)
      .Normalized();
}

}  // namespace engine::collider_math
