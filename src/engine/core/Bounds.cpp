/*
 * Clips a ray against the box one axis at a time, and refits the box around its image under a
 * matrix. Both work from the centre and half-size and leave the box itself unchanged.
 */
#include "engine/core/Bounds.h"

#include <cmath>
#include <limits>

#include "engine/core/Matrix4x4.h"

namespace engine {

std::optional<float> Bounds::IntersectRay(const Ray& ray) const {
  float tMin = 0.0f;
  float tMax = std::numeric_limits<float>::infinity();
  Vector3 lo = Min(), hi = Max();
  for (int axis = 0; axis < 3; ++axis) {
    float origin = ray.origin[axis];
    float direction = ray.direction[axis];
    // A ray parallel to this axis's two planes would divide by nearly zero; it can only miss here
    // by starting outside them.
    if (std::fabs(direction) < 1e-12f) {
      if (origin < lo[axis] || origin > hi[axis]) return std::nullopt;
      continue;
    }
    float inverse = 1.0f / direction;
    float t1 = (lo[axis] - origin) * inverse;
    float t2 = (hi[axis] - origin) * inverse;
    if (t1 > t2) std::swap(t1, t2);
    // The box is hit where the three intervals overlap: entries 2, 5 and 1 with exits 9, 8 and 7
    // give 5.
    tMin = std::fmax(tMin, t1);
    tMax = std::fmin(tMax, t2);
    if (tMin > tMax) return std::nullopt;
  }
  return tMin;
}

Bounds Bounds::Transformed(const Matrix4x4& matrix) const {
  // The centre moves as a point; each new half-size is the sum of the
  // absolute matrix terms times the old half-sizes.
  Bounds result;
  result.center = matrix.MultiplyPoint3x4(center);
  for (int row = 0; row < 3; ++row) {
    result.extents[row] = std::fabs(matrix(row, 0)) * extents.x + std::fabs(matrix(row, 1)) * extents.y +
                          std::fabs(matrix(row, 2)) * extents.z;
  }
  return result;
}

}  // namespace engine
