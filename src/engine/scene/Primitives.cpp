/*
 * Builds the built-in shapes as meshes and wraps them in scene objects. The Build functions fill a
 * MeshBuilder, face by face or through Revolve and Cap, and Finish turns it into a Mesh. GetMesh
 * keeps one mesh per shape, and CreatePrimitive gives that mesh and one common material to each
 * object it makes, so editing either affects the others too. Triangles wind clockwise seen from
 * the side their normals point to.
 */
#include "engine/scene/Primitives.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/scene/BoxCollider.h"
#include "engine/scene/MeshCollider.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/SphereCollider.h"

namespace engine {

namespace {

// vertices, normals and uv run in parallel, one entry per vertex; triangles holds three indices
// into them per triangle. Finish moves the arrays out, so a builder makes one mesh.
struct MeshBuilder {
  std::vector<Vector3> vertices, normals;
  std::vector<Vector2> uv;
  std::vector<int> triangles;

  int Add(Vector3 p, Vector3 n, Vector2 t) {
    vertices.push_back(p);
    normals.push_back(n);
    uv.push_back(t);
    return static_cast<int>(vertices.size()) - 1;
  }
  // A quad seen from its front: corners in clockwise order.
  void Quad(int a, int b, int c, int d) { triangles.insert(triangles.end(), {a, b, c, a, c, d}); }
  std::shared_ptr<Mesh> Finish(const std::string& name) {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUV(std::move(uv));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
  }
};

std::shared_ptr<Mesh> BuildCube() {
  MeshBuilder b;
  // Each face: its normal and two in-plane axes (right, up as seen from outside).
  struct Face {
    // right x up must equal -normal, or the corners below run anticlockwise from outside. First
    // face: (1,0,0) x (0,1,0) = (0,0,1), the opposite of (0,0,-1).
    Vector3 normal, right, up;
  };
  const Face faces[] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
  // Faces share no vertices (24 in all), because a corner where three faces meet needs three
  // different normals.
  for (const auto& f : faces) {
    Vector3 centre = f.normal * 0.5f;
    int a = b.Add(centre - f.right * 0.5f - f.up * 0.5f, f.normal, {0, 0});
    int c = b.Add(centre - f.right * 0.5f + f.up * 0.5f, f.normal, {0, 1});
    int d = b.Add(centre + f.right * 0.5f + f.up * 0.5f, f.normal, {1, 1});
    int e = b.Add(centre + f.right * 0.5f - f.up * 0.5f, f.normal, {1, 0});
    b.Quad(a, c, d, e);
  }
  return b.Finish("Cube");
}

// A surface of revolution about Y: `profile(v)` gives (radius, height) and
// the outward normal's (radial, vertical) parts for v in 0..1 from bottom
// to top; rings of `segments` vertices with a seam for the texture.
template <class Profile>
void Revolve(MeshBuilder& b, int rings, int segments, Profile&& profile) {
  int first = static_cast<int>(b.vertices.size());
  for (int r = 0; r <= rings; ++r) {
    float v = static_cast<float>(r) / static_cast<float>(rings);
    auto [radius, height, radial, vertical] = profile(v);
    // The last vertex of a ring lies on the first but has u = 1 instead of 0. Sharing one vertex
    // would squeeze the whole texture backwards into the last segment.
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / static_cast<float>(segments);
      float angle = u * 2.0f * Mathf::PI;
      Vector3 around(std::cos(angle), 0.0f, std::sin(angle));
      b.Add(around * radius + Vector3(0, height, 0), (around * radial + Vector3(0, vertical, 0)).Normalized(),
            {u, v});
    }
  }
  int stride = segments + 1;
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      // A ring takes segments + 1 indices, and first skips what the builder already held. With 24
      // segments the stride is 25, so ring 2, segment 3 has lower = first + 53 and upper = first +
      // 78.
      int lower = first + r * stride + s, upper = lower + stride;
      // Seen from outside, going round by increasing angle runs to the
      // viewer's right; lower, upper, upper-next, lower-next is clockwise.
      b.Quad(lower, upper, upper + 1, lower + 1);
    }
  }
}

// A flat disc at height y facing up (+1) or down (-1).
void Cap(MeshBuilder& b, int segments, float y, float facing) {
  int centre = b.Add({0, y, 0}, {0, facing, 0}, {0.5f, 0.5f});
  // The rim is not shared with a side wall, whose normals point outward; separate vertices keep
  // the edge sharp.
  int first = static_cast<int>(b.vertices.size());
  for (int s = 0; s <= segments; ++s) {
    float angle = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * Mathf::PI;
    b.Add({std::cos(angle) * 0.5f, y, std::sin(angle) * 0.5f}, {0, facing, 0},
          {0.5f + std::cos(angle) * 0.5f, 0.5f + std::sin(angle) * 0.5f});
  }
  for (int s = 0; s < segments; ++s) {
    if (facing > 0) {
      // Seen from above, increasing angle runs anticlockwise, so the upward disc takes the rim
      // pair in reverse and the downward one takes it in order.
      b.triangles.insert(b.triangles.end(), {centre, first + s + 1, first + s});
    } else {
      b.triangles.insert(b.triangles.end(), {centre, first + s, first + s + 1});
    }
  }
}

std::shared_ptr<Mesh> BuildSphere() {
  MeshBuilder b;
  Revolve(b, 16, 24, [](float v) {
    // Turns v into a latitude from -90 to 90 degrees. At the poles the radius is about 0, so one
    // triangle of each quad there has no area.
    float polar = (v - 0.5f) * Mathf::PI;
    return std::tuple{std::cos(polar) * 0.5f, std::sin(polar) * 0.5f, std::cos(polar), std::sin(polar)};
  });
  return b.Finish("Sphere");
}

std::shared_ptr<Mesh> BuildCapsule() {
  MeshBuilder b;
  // Bottom hemisphere (centre y -0.5), straight part, top hemisphere (+0.5).
  Revolve(b, 24, 24, [](float v) {
    // Each third of v covers one part, and 24 rings put rings 8 and 16 on the joins. Heights run
    // from -1 at v = 0 through 0 at v = 0.5 to 1 at v = 1. The return type is deduced, so each
    // return must be a tuple of four floats.
    float t = v * 3.0f;
    if (t <= 1.0f) {
      float polar = (t - 1.0f) * Mathf::PI * 0.5f;
      return std::tuple{std::cos(polar) * 0.5f, -0.5f + std::sin(polar) * 0.5f, std::cos(polar), std::sin(polar)};
    }
    if (t <= 2.0f) return std::tuple{0.5f, -0.5f + (t - 1.0f), 1.0f, 0.0f};
    float polar = (t - 2.0f) * Mathf::PI * 0.5f;
    return std::tuple{std::cos(polar) * 0.5f, 0.5f + std::sin(polar) * 0.5f, std::cos(polar), std::sin(polar)};
  });
  return b.Finish("Capsule");
}

std::shared_ptr<Mesh> BuildCylinder() {
  MeshBuilder b;
  Revolve(b, 1, 24, [](float v) { return std::tuple{0.5f, -1.0f + 2.0f * v, 1.0f, 0.0f}; });
  Cap(b, 24, 1.0f, 1.0f);
  Cap(b, 24, -1.0f, -1.0f);
  return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> BuildQuad() {
  MeshBuilder b;
  Vector3 n(0, 0, -1);
  int a = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
  int c = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
  int d = b.Add({0.5f, 0.5f, 0}, n, {1, 1});
  int e = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
  b.Quad(a, c, d, e);
  return b.Finish("Quad");
}

}  // namespace

std::string Primitives::TypeName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Sphere: return "Sphere";
    case PrimitiveType::Capsule: return "Capsule";
    case PrimitiveType::Cylinder: return "Cylinder";
    case PrimitiveType::Cube: return "Cube";
    case PrimitiveType::Quad: return "Quad";
  }
  return "Primitive";
}

std::shared_ptr<Mesh> Primitives::GetMesh(PrimitiveType type) {
  // The order must follow PrimitiveType, whose value is the index: Sphere is 0, Quad is 4. The
  // first call builds all five.
  static const std::shared_ptr<Mesh> meshes[] = {BuildSphere(), BuildCapsule(), BuildCylinder(), BuildCube(),
                                                 BuildQuad()};
  return meshes[static_cast<int>(type)];
}

std::shared_ptr<Material> Primitives::DefaultMaterial() {
  static const auto material = std::make_shared<Material>(Shader::Find("Standard"), "Default-Material");
  return material;
}

std::shared_ptr<GameObject> Primitives::CreatePrimitive(PrimitiveType type) {
  auto object = GameObject::Create(TypeName(type));
  object->AddComponent<MeshFilter>()->SetSharedMesh(GetMesh(type));
  object->AddComponent<MeshRenderer>()->SetSharedMaterial(DefaultMaterial());
  // The sphere needs no setup, as SphereCollider's default radius of 0.5 matches the mesh. Shapes
  // in the default case collide with the same mesh they draw.
  switch (type) {
    case PrimitiveType::Cube: object->AddComponent<BoxCollider>(); break;
    case PrimitiveType::Sphere: object->AddComponent<SphereCollider>(); break;
    default: object->AddComponent<MeshCollider>()->SetSharedMesh(GetMesh(type)); break;
  }
  return object;
}

}  // namespace engine
