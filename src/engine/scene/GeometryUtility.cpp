#include "engine/scene/GeometryUtility.h"

#include "engine/scene/Camera.h"

namespace engine {

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Camera& camera) {
  return CalculateFrustumPlanes(camera.ProjectionMatrix() * camera.WorldToCameraMatrix());
}

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Matrix4x4& m) {
  // Each plane is the last row plus or minus one of the others (clip space
  // keeps -w <= x, y, z <= w); the distances are scaled with the normals.
  auto plane = [&](int row, float sign) {
    Vector3 n(m(3, 0) + sign * m(row, 0), m(3, 1) + sign * m(row, 1), m(3, 2) + sign * m(row, 2));
    float d = m(3, 3) + sign * m(row, 3);
    float length = n.Magnitude();
    Plane p;
    p.normal = length > 0.0f ? n / length : n;
    p.distance = length > 0.0f ? d / length : d;
    return p;
  };
  return {plane(0, 1), plane(0, -1), plane(1, 1), plane(1, -1), plane(2, 1), plane(2, -1)};
}

bool GeometryUtility::TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds) {
  for (const auto& p : planes) {
    // The box corner farthest along the normal decides.
    float reach = std::fabs(p.normal.x) * bounds.extents.x + std::fabs(p.normal.y) * bounds.extents.y +
                  std::fabs(p.normal.z) * bounds.extents.z;
    if (p.GetDistanceToPoint(bounds.center) + reach < 0.0f) return false;
  }
  return true;
}

}  // namespace engine
