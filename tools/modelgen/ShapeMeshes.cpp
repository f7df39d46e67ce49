#include "ShapeMeshes.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace velmora::modelgen::shape_meshes {

using engine::Vector3;

namespace {

struct Builder {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;

  // A surface over a (rings + 1) x (segments + 1) grid of points given by
  // `point(polar in -pi/2..pi/2, angle in 0..2pi)`; with an outward
  // parameterisation, lower-upper-upper+1 runs clockwise seen from outside
  // when the angle increases to the viewer's right.
  template <class Point>
  void Grid(int rings, int segments, Point&& point, bool flip) {
    int first = static_cast<int>(vertices.size());
    for (int r = 0; r <= rings; ++r) {
      float polar = (static_cast<float>(r) / static_cast<float>(rings) - 0.5f) * engine::Mathf::PI;
      for (int s = 0; s <= segments; ++s) {
        float angle = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * engine::Mathf::PI;
        vertices.push_back(point(polar, angle));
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
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateNormals();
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
  auto point = [&](float polar, float angle) {
    Vector3 around = u * std::cos(angle) + v * std::sin(angle);
    Vector3 base = polar < 0.0f ? a : b;
    return base + around * (radius * std::cos(polar)) + d * (radius * std::sin(polar));
  };
  builder.Grid(rings, segments, point, NeedsFlip(point, centre));
}

}  // namespace

std::shared_ptr<engine::Mesh> Ellipsoid(Vector3 centre, Vector3 axisA, Vector3 axisB, Vector3 axisC, int rings,
                                        int segments) {
  Builder builder;
  auto point = [&](float polar, float angle) {
    return centre + axisA * (std::cos(polar) * std::cos(angle)) + axisB * (std::cos(polar) * std::sin(angle)) +
           axisC * std::sin(polar);
  };
  builder.Grid(rings, segments, point, NeedsFlip(point, centre));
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
