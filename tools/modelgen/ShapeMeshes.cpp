#include "ShapeMeshes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace velmora::modelgen::shape_meshes {

using engine::Vector3;

namespace {

// The unit vector along `v`, computed in double precision so that the
// direction of a vector of any small length survives (float normalisation
// gives up below 1e-5, which a vessel a few millimetres thick reaches);
// `fallback` for a zero vector.
Vector3 Unit(Vector3 v, Vector3 fallback) {
  const double x = v.x, y = v.y, z = v.z;
  const double length = std::sqrt(x * x + y * y + z * z);
  if (!(length > 0.0) || !std::isfinite(length)) return fallback;
  return {static_cast<float>(x / length), static_cast<float>(y / length), static_cast<float>(z / length)};
}

struct Builder {
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<int> triangles;

  // A surface over a (rings + 1) x (segments + 1) grid of points given by
  // `point(polar in -pi/2..pi/2, angle in 0..2pi)`, with the outward surface
  // direction `normal(polar, angle)` (any length); with an outward
  // parameterisation, lower-upper-upper+1 runs clockwise seen from outside
  // when the angle increases to the viewer's right. The normals are exact
  // (not averaged from the triangles), so the poles and the seam, where
  // grid points coincide, get the true direction too.
  template <class Point, class Normal>
  void Grid(int rings, int segments, Point&& point, Normal&& normal, bool flip) {
    int first = static_cast<int>(vertices.size());
    for (int r = 0; r <= rings; ++r) {
      float polar = (static_cast<float>(r) / static_cast<float>(rings) - 0.5f) * engine::Mathf::PI;
      for (int s = 0; s <= segments; ++s) {
        float angle = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * engine::Mathf::PI;
        vertices.push_back(point(polar, angle));
        normals.push_back(Unit(normal(polar, angle), Vector3::Up()));
      }
    }
    int stride = segments + 1;
    for (int r = 0; r < rings; ++r) {
      for (int s = 0; s < segments; ++s) {
        int lower = first + r * stride + s, upper = lower + stride;
        if (flip) {
          triangles.insert(triangles.end(), {lower, upper + 1, upper, lower, lower + 1, upper + 1});
        } else {
          triangles.insert(triangles.end(), {lower, upper, upper + 1, lower, upper + 1, lower + 1});
        }
      }
    }
  }

  std::shared_ptr<engine::Mesh> Finish() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
  }
};

// Whether the grid of `point` runs clockwise seen from outside: tests one
// quad near the equator against the outward direction from `centre`.
template <class Point>
bool NeedsFlip(Point&& point, Vector3 centre) {
  Vector3 a = point(0.0f, 0.3f), b = point(0.2f, 0.3f), c = point(0.2f, 0.5f);
  Vector3 face = Vector3::Cross(b - a, c - a);
  return Vector3::Dot(face, a - centre) < 0.0f;
}

// Two unit vectors perpendicular to `axis` and to each other.
void Perpendiculars(Vector3 axis, Vector3& u, Vector3& v) {
  Vector3 helper = std::fabs(axis.y) < 0.9f ? Vector3::Up() : Vector3::Right();
  u = Vector3::Cross(axis, helper).Normalized();
  v = Vector3::Cross(axis, u).Normalized();
}

void AddCapsule(Builder& builder, Vector3 a, Vector3 b, float radius, int rings, int segments) {
  Vector3 axis = b - a;
  float length = axis.Magnitude();
  Vector3 d = length > 1e-6f ? axis / length : Vector3::Up();
  Vector3 u, v;
  Perpendiculars(d, u, v);
  Vector3 centre = (a + b) * 0.5f;
  // Polar angle over the whole capsule: the lower half-sphere round `a`,
  // the upper round `b`.
  // The outward direction: from the half-sphere's centre through the point.
  auto normal = [&](float polar, float angle) {
    return (u * std::cos(angle) + v * std::sin(angle)) * std::cos(polar) + d * std::sin(polar);
  };
  auto point = [&](float polar, float angle) { return (polar < 0.0f ? a : b) + normal(polar, angle) * radius; };
  builder.Grid(rings, segments, point, normal, NeedsFlip(point, centre));
}

}  // namespace

std::shared_ptr<engine::Mesh> Ellipsoid(Vector3 centre, Vector3 axisA, Vector3 axisB, Vector3 axisC, int rings,
                                        int segments) {
  Builder builder;
  auto point = [&](float polar, float angle) {
    return centre + axisA * (std::cos(polar) * std::cos(angle)) + axisB * (std::cos(polar) * std::sin(angle)) +
           axisC * std::sin(polar);
  };
  // The gradient of the ellipsoid's implicit equation (the half-axes are
  // perpendicular): each axis divided by its squared length.
  auto normal = [&](float polar, float angle) {
    auto scaled = [](Vector3 axis) { return axis / std::max(axis.SqrMagnitude(), 1e-12f); };
    return scaled(axisA) * (std::cos(polar) * std::cos(angle)) + scaled(axisB) * (std::cos(polar) * std::sin(angle)) +
           scaled(axisC) * std::sin(polar);
  };
  builder.Grid(rings, segments, point, normal, NeedsFlip(point, centre));
  return builder.Finish();
}

std::shared_ptr<engine::Mesh> Capsule(Vector3 a, Vector3 b, float radius, int rings, int segments) {
  Builder builder;
  AddCapsule(builder, a, b, radius, rings, segments);
  return builder.Finish();
}

std::shared_ptr<engine::Mesh> Tube(const std::vector<Vector3>& points, float radius) {
  Builder builder;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) AddCapsule(builder, points[i], points[i + 1], radius, 6, 10);
  return builder.Finish();
}

}  // namespace velmora::modelgen::shape_meshes
