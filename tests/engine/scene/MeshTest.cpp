/*
 * Checks mesh data, the built-in primitives and ray casts against shapes small enough to work out
 * by hand. The winding rule runs through it: corners that are clockwise seen from the front give a
 * normal towards the viewer, and a ray hits only that side. Several tests change a mesh after
 * using it, so bounds or a search tree kept from the old data would show up as wrong numbers.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Primitives.h"
#include "support/EngineTest.h"

namespace {

using engine::Mesh;
using engine::PrimitiveType;
using engine::Primitives;
using engine::Vector3;
using velmora::testing::ExpectBounds;

class MeshTest : public velmora::testing::EngineTest {};

TEST_F(MeshTest, PrimitivesHaveTheEngineSizesAndOutwardFrontFaces) {
  struct Case {
    PrimitiveType type;
    Vector3 min, max;
  };
  const Case cases[] = {{PrimitiveType::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                        {PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                        {PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                        {PrimitiveType::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                        {PrimitiveType::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Primitives::TypeName(c.type));
    auto mesh = Primitives::GetMesh(c.type);
    ExpectBounds(mesh->GetBounds(), c.min, c.max, 1e-3f);
    const auto& v = mesh->GetVertices();
    const auto& n = mesh->GetNormals();
    ASSERT_EQ(n.size(), v.size());
    auto triangles = mesh->GetTriangles();
    ASSERT_GT(triangles.size(), 0u);
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
      auto a = static_cast<std::size_t>(triangles[i]), b = static_cast<std::size_t>(triangles[i + 1]),
           d = static_cast<std::size_t>(triangles[i + 2]);
      // With corners (0, 0, 0), (0, 1, 0) and (1, 0, 0) this product is (0, 0, -1), towards a
      // viewer who looks along +Z.
      Vector3 face = Vector3::Cross(v[b] - v[a], v[d] - v[a]);
      if (face.SqrMagnitude() < 1e-12f) continue;  // a pole's degenerate triangle
      // Clockwise corners seen from outside: the face normal agrees with
      // the vertex normals, which point away from the centre.
      ASSERT_GT(Vector3::Dot(face, n[a] + n[b] + n[d]), 0.0f) << "triangle " << i / 3;
      // The solids are centred on the origin, so a triangle's middle also points outwards. The
      // quad lies in a plane through the origin, where this product would be 0.
      if (c.type != PrimitiveType::Quad) {
        ASSERT_GT(Vector3::Dot(face, (v[a] + v[b] + v[d]) * (1.0f / 3.0f)), 0.0f) << "triangle " << i / 3;
      }
    }
  }
  EXPECT_EQ(Primitives::GetMesh(PrimitiveType::Quad)->GetNormals()[0], Vector3(0, 0, -1));
}

TEST_F(MeshTest, TrianglesAreCheckedAndNormalsRecalculated) {
  auto mesh = std::make_shared<Mesh>("tri");
  mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {5, 5, 5}});
  mesh->SetTriangles({0, 1, 2});
  EXPECT_EQ(mesh->TriangleCount(), 1);
  // Bounds follow the vertices (all of them, as the engine computes them).
  ExpectBounds(mesh->GetBounds(), {0, 0, 0}, {5, 5, 5});
  mesh->RecalculateNormals();
  EXPECT_EQ(mesh->GetNormals()[0], Vector3(0, 0, -1));
  // Vertex 3 belongs to no triangle, so there is no face to take a normal from and it stays zero.
  EXPECT_EQ(mesh->GetNormals()[3], Vector3::Zero());

  // Index 7 is beyond the four vertices, and two indices do not make a triangle. Each call logs
  // one error and leaves the earlier list in place.
  mesh->SetTriangles({0, 1, 7});
  mesh->SetTriangles({0, 1});
  EXPECT_EQ(Console().Errors().size(), 2u);
  EXPECT_EQ(mesh->GetTriangles(), (std::vector<int>{0, 1, 2}));

  // Naming submesh 1 adds it; GetTriangles without an index then joins the submeshes in order.
  mesh->SetTriangles({1, 2, 3}, 1);
  EXPECT_EQ(mesh->SubMeshCount(), 2);
  EXPECT_EQ(mesh->GetTriangles(), (std::vector<int>{0, 1, 2, 1, 2, 3}));
  auto copy = std::make_shared<Mesh>(*mesh);
  EXPECT_EQ(copy->GetTriangles(1), (std::vector<int>{1, 2, 3}));
}

TEST_F(MeshTest, RaycastFindsTheNearestFrontFace) {
  // Two parallel quads facing -Z, at z = 0 and z = 1.
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}, {1, -1, 1}});
  // The far quad is listed first, so a search that stopped at the first hit would give triangle 1
  // at distance 3 instead of the near one.
  mesh->SetTriangles({4, 5, 6, 4, 6, 7, 0, 1, 2, 0, 2, 3});
  auto hit = mesh->Raycast({0.5f, -0.5f, -5}, {0, 0, 2}, 100);
  ASSERT_TRUE(hit);
  // The ray covers 5 units at 2 per step, so 5 / 2 = 2.5. At x = 0.5, y = -0.5 it passes below the
  // diagonal, in the near quad's second triangle.
  EXPECT_NEAR(hit->distance, 2.5f, 1e-5f);  // in units of the direction's length
  EXPECT_EQ(hit->triangleIndex, 3);
  EXPECT_EQ(hit->normal, Vector3(0, 0, -1));
  EXPECT_NEAR(hit->barycentric.x + hit->barycentric.y + hit->barycentric.z, 1.0f, 1e-5f);
  // The near quad is 5 units away, just beyond the limit of 4.9.
  EXPECT_FALSE(mesh->Raycast({0, 0, -5}, {0, 0, 1}, 4.9f));   // too short
  EXPECT_FALSE(mesh->Raycast({0, 0, 5}, {0, 0, -1}, 100));    // back faces only
  EXPECT_FALSE(mesh->Raycast({3, 0, -5}, {0, 0, 1}, 100));    // beside
  // Changing the data rebuilds the tree.
  mesh->SetVertices({{-1, -1, 3}, {-1, 1, 3}, {1, 1, 3}, {1, -1, 3}, {-1, -1, 4}, {-1, 1, 4}, {1, 1, 4}, {1, -1, 4}});
  ASSERT_TRUE(mesh->Raycast({0, 0, -5}, {0, 0, 1}, 100));
  EXPECT_NEAR(mesh->Raycast({0, 0, -5}, {0, 0, 1}, 100)->distance, 8.0f, 1e-5f);
}

}  // namespace
