#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/scene/BoxCollider.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/MeshCollider.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Primitives.h"
#include "engine/scene/SphereCollider.h"
#include "support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Physics;
using engine::PrimitiveType;
using engine::Primitives;
using engine::Ray;
using engine::RaycastHit;
using engine::Vector3;
using velmora::testing::ExpectNear;

class PhysicsTest : public velmora::testing::EngineTest {
 protected:
  std::shared_ptr<GameObject> Shape(PrimitiveType type, const std::string& name, Vector3 position,
                                    Vector3 scale = Vector3::One()) {
    auto object = Primitives::CreatePrimitive(type);
    object->SetName(name);
    object->transform().SetPosition(position);
    object->transform().SetLocalScale(scale);
    return object;
  }
  static std::string HitName(const Ray& ray, int mask = Physics::DefaultRaycastLayers) {
    RaycastHit hit;
    if (!Physics::Raycast(ray, hit, engine::Mathf::Infinity, mask)) return "-";
    return hit.GetGameObject()->GetName();
  }
  const Ray forward{{0, 0, -10}, {0, 0, 1}};
};

TEST_F(PhysicsTest, NearestOfOverlappingCollidersWinsAndAllHitsAreSorted) {
  // Created far side first: a box (front face z = 2.5), a sphere of radius 1
  // (front z = 1.2) and a capsule mesh (front z = 0.5), all on the ray.
  Shape(PrimitiveType::Cube, "box", {0, 0, 3});
  Shape(PrimitiveType::Sphere, "sphere", {0, 0, 2.2f}, {2, 2, 2});
  Shape(PrimitiveType::Capsule, "capsule", {0, 0, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(forward, hit));
  EXPECT_EQ(hit.GetGameObject()->GetName(), "capsule");
  EXPECT_NEAR(hit.distance, 10.5f, 1e-3f);
  ExpectNear(hit.point, {0, 0, 0.5f}, 1e-3f);
  EXPECT_LT(hit.normal.z, -0.95f);  // a facet of the 24-sided capsule
  EXPECT_GE(hit.triangleIndex, 0);
  EXPECT_EQ(hit.GetTransform()->GetName(), "capsule");

  auto all = Physics::RaycastAll(forward);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].GetGameObject()->GetName(), "capsule");
  EXPECT_EQ(all[1].GetGameObject()->GetName(), "sphere");
  EXPECT_NEAR(all[1].distance, 11.2f, 1e-4f);
  EXPECT_EQ(all[1].triangleIndex, -1);
  EXPECT_EQ(all[2].GetGameObject()->GetName(), "box");
  ExpectNear(all[2].normal, {0, 0, -1});

  std::array<RaycastHit, 2> buffer;
  ASSERT_EQ(Physics::RaycastNonAlloc(forward, buffer), 2);
  EXPECT_EQ(buffer[1].GetGameObject()->GetName(), "sphere");
  // A maximum distance short of the first surface hits nothing.
  EXPECT_FALSE(Physics::Raycast(forward, 10.4f));
  EXPECT_EQ(Physics::RaycastAll(forward, 11.0f).size(), 1u);
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, -10}, {0, 0, 0})));
  EXPECT_FALSE(Physics::Raycast(forward, -1.0f));
}

TEST_F(PhysicsTest, DisabledInactiveMaskedAndTriggerCollidersAreSkipped) {
  auto near = Shape(PrimitiveType::Cube, "near", {0, 0, 0});
  Shape(PrimitiveType::Cube, "far", {0, 0, 5});
  EXPECT_EQ(HitName(forward), "near");

  near->GetComponent<engine::BoxCollider>()->SetEnabled(false);
  EXPECT_EQ(HitName(forward), "far");
  near->GetComponent<engine::BoxCollider>()->SetEnabled(true);

  near->SetActive(false);
  EXPECT_EQ(HitName(forward), "far");
  near->SetActive(true);

  near->SetLayer(8);
  EXPECT_EQ(HitName(forward, ~(1 << 8)), "far");
  EXPECT_EQ(HitName(forward, 1 << 8), "near");
  near->SetLayer(engine::LayerMask::IgnoreRaycast);
  EXPECT_EQ(HitName(forward), "far");  // the default mask leaves Ignore Raycast out
  EXPECT_EQ(HitName(forward, Physics::AllLayers), "near");
  near->SetLayer(0);

  near->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
  EXPECT_EQ(HitName(forward), "near");  // queries hit triggers by default
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(forward, hit, 100, Physics::DefaultRaycastLayers, engine::QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.GetGameObject()->GetName(), "far");
  Physics::SetQueriesHitTriggers(false);
  EXPECT_EQ(HitName(forward), "far");
  ASSERT_TRUE(Physics::Raycast(forward, hit, 100, Physics::DefaultRaycastLayers,
                               engine::QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.GetGameObject()->GetName(), "near");
  Physics::SetQueriesHitTriggers(true);

  EXPECT_EQ(engine::LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(engine::LayerMask::GetMask({"Default", "UI", "Unknown"}), 1 | (1 << 5));
  EXPECT_EQ(engine::LayerMask::NameToLayer("Unknown"), -1);
  EXPECT_FALSE(engine::LayerMask::SetLayerName(3, "Mine"));
}

// A mesh collider's hit names its triangle by its place in GetTriangles():
// sub-meshes one after the other, and a triangle left dangling by a vertex
// change still holding its place.
TEST_F(PhysicsTest, AHitsTriangleIndexIsItsPlaceAmongEveryTriangleOfTheMesh) {
  auto mesh = std::make_shared<engine::Mesh>("two parts");
  // Triangles facing -Z, each with the unit square as its box, at x = 0, 2, 4.
  auto corners = [](float x) { return std::array<Vector3, 3>{{{x, 0, 0}, {x, 1, 0}, {x + 1, 0, 0}}}; };
  std::vector<Vector3> vertices;
  for (float x : {0.0f, 2.0f, 4.0f}) {
    for (const auto& corner : corners(x)) vertices.push_back(corner);
  }
  vertices.push_back({6, 0, 0});
  mesh->SetVertices(vertices);
  mesh->SetTriangles({0, 1, 2, 9, 9, 9});  // the second is left dangling below
  mesh->SetTriangles({3, 4, 5, 6, 7, 8}, 1);
  vertices.pop_back();
  mesh->SetVertices(vertices);
  auto object = GameObject::Create("two parts");
  object->transform().SetPosition({10, 0, 0});
  object->AddComponent<engine::MeshCollider>()->SetSharedMesh(mesh);

  struct Case {
    float x;
    int triangle;
  };
  for (const auto& c : {Case{0.25f, 0}, Case{2.25f, 2}, Case{4.25f, 3}}) {
    SCOPED_TRACE(c.x);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({10 + c.x, 0.25f, -1}, {0, 0, 1}), hit));
    ASSERT_EQ(hit.triangleIndex, c.triangle);
    // The corners at that place, weighted as the hit says, give the point.
    const auto triangles = mesh->GetTriangles();
    const auto first = static_cast<std::size_t>(hit.triangleIndex) * 3;
    const float weights[3] = {hit.barycentricCoordinate.x, hit.barycentricCoordinate.y, hit.barycentricCoordinate.z};
    Vector3 point;
    for (std::size_t k = 0; k < 3; ++k) point += weights[k] * vertices[static_cast<std::size_t>(triangles[first + k])];
    ExpectNear(object->transform().TransformPoint(point), hit.point, 1e-5f);
  }
  EXPECT_TRUE(Console().Errors().empty());
}

TEST_F(PhysicsTest, MeshCollidersAreExactAgainstTheirTriangles) {
  // One triangle facing -Z whose bounding box is the unit square.
  auto mesh = std::make_shared<engine::Mesh>("triangle");
  mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  mesh->SetTriangles({0, 1, 2});
  auto object = GameObject::Create("triangle");
  object->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
  auto collider = object->AddComponent<engine::MeshCollider>();  // takes the filter's mesh
  EXPECT_EQ(collider->GetSharedMesh(), mesh);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0.25f, 0.25f, -1}, {0, 0, 1}), hit));
  EXPECT_EQ(hit.triangleIndex, 0);
  ExpectNear(hit.barycentricCoordinate, {0.5f, 0.25f, 0.25f});
  EXPECT_FALSE(Physics::Raycast(Ray({0.75f, 0.75f, -1}, {0, 0, 1})));  // inside the box, outside the triangle
  EXPECT_FALSE(Physics::Raycast(Ray({0.25f, 0.25f, 1}, {0, 0, -1})));  // the back face

  // Mirrored: the triangle now covers negative x and still faces the front.
  object->transform().SetLocalScale({-2, 1, 1});
  EXPECT_FALSE(Physics::Raycast(Ray({0.25f, 0.25f, -1}, {0, 0, 1})));
  ASSERT_TRUE(Physics::Raycast(Ray({-0.5f, 0.25f, -1}, {0, 0, 1}), hit));
  ExpectNear(hit.normal, {0, 0, -1});
  EXPECT_FALSE(Physics::Raycast(Ray({-0.5f, 0.25f, 1}, {0, 0, -1})));
}

TEST_F(PhysicsTest, MovedChangedAndDestroyedCollidersAreFollowed) {
  auto parent = GameObject::Create("parent");
  auto box = Shape(PrimitiveType::Cube, "box", {0, 0, 0});
  box->transform().SetParent(&parent->transform());
  EXPECT_EQ(HitName(forward), "box");
  // Moving the parent moves the collider with it.
  parent->transform().SetPosition({3, 0, 0});
  EXPECT_EQ(HitName(forward), "-");
  EXPECT_EQ(HitName(Ray({3, 0, -10}, {0, 0, 1})), "box");
  // A changed shape is followed too.
  box->GetComponent<engine::BoxCollider>()->SetSize({8, 1, 1});
  EXPECT_EQ(HitName(forward), "box");
  auto sphere = Shape(PrimitiveType::Sphere, "sphere", {0, 3, 0});
  sphere->GetComponent<engine::SphereCollider>()->SetCenter({0, -3, -1});
  EXPECT_EQ(HitName(forward), "sphere");

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(forward, hit));
  engine::Object::Destroy(sphere);
  EXPECT_EQ(HitName(forward), "sphere");  // destruction happens at the end of the frame
  Frames(1);
  EXPECT_TRUE(sphere->IsDestroyed());
  EXPECT_TRUE(hit.collider->IsDestroyed());  // an old hit's handle tests as destroyed
  EXPECT_FALSE(engine::IsAlive(hit.collider));
  EXPECT_EQ(HitName(forward), "box");
  // Destroying a collider alone leaves its object.
  engine::Object::Destroy(box->GetComponent<engine::BoxCollider>());
  Frames(1);
  EXPECT_EQ(HitName(forward), "-");
  EXPECT_FALSE(box->IsDestroyed());
  EXPECT_EQ(box->GetComponent<engine::BoxCollider>(), nullptr);
}

// Twelve colliders make a tree of several nodes (leaves hold four): moved
// ones are found at their new places and no longer at their old ones, also
// when they leave their node's box.
TEST_F(PhysicsTest, MovedCollidersAreFollowedInATreeOfSeveralNodes) {
  auto ray = [](float x) { return Ray({x, 0, -10}, {0, 0, 1}); };
  std::vector<std::shared_ptr<GameObject>> boxes;
  for (int i = 0; i < 12; ++i) boxes.push_back(Shape(PrimitiveType::Cube, "box" + std::to_string(i), {2.0f * i, 0, 0}));
  for (int i = 0; i < 12; ++i) EXPECT_EQ(HitName(ray(2.0f * i)), "box" + std::to_string(i));
  EXPECT_EQ(HitName(ray(1.0f)), "-") << "between two boxes";

  boxes[0]->transform().SetPosition({30, 0, 0});   // from the first leaf past the last
  boxes[11]->transform().SetPosition({-6, 0, 0});  // from the last leaf before the first
  boxes[5]->transform().SetPosition({9, 0, 0});    // between two boxes of another leaf
  EXPECT_EQ(HitName(ray(0)), "-");
  EXPECT_EQ(HitName(ray(30)), "box0");
  EXPECT_EQ(HitName(ray(22)), "-");
  EXPECT_EQ(HitName(ray(-6)), "box11");
  EXPECT_EQ(HitName(ray(10)), "-") << "box5 left its place";
  EXPECT_EQ(HitName(ray(9)), "box5");
  for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 10}) EXPECT_EQ(HitName(ray(2.0f * i)), "box" + std::to_string(i));
}

// Mesh colliders are tested against a box of their own space kept beside
// the tree of world boxes: it follows moves, changes of the shared mesh and
// colliders that change places in the world's list when one is removed.
// Six quads on one ray, each a mesh with its triangles on one half of its
// bounds (which stay -1..1 in x), so that a ray can enter a world box and
// still miss the triangles.
TEST_F(PhysicsTest, MeshCollidersAreFollowedAfterMovesMeshChangesAndRemovals) {
  auto mesh = std::make_shared<engine::Mesh>("half");
  auto triangles = [&](float x0, float x1, float unused) {
    mesh->SetVertices({{x0, -1, 0}, {x0, 1, 0}, {x1, 1, 0}, {x1, -1, 0}, {unused, 0, 0}});
  };
  triangles(-1, 0, 1);  // facing -Z over x -1..0
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  std::vector<std::shared_ptr<GameObject>> quads;
  for (int i = 0; i < 6; ++i) {
    auto quad = GameObject::Create("quad" + std::to_string(i));
    quad->transform().SetPosition({i == 5 ? 1.0f : 0.0f, 0, static_cast<float>(i)});
    quad->AddComponent<engine::MeshCollider>()->SetSharedMesh(mesh);
    quads.push_back(quad);
  }
  auto ray = [](float x) { return Ray({x, 0, -10}, {0, 0, 1}); };
  EXPECT_EQ(HitName(ray(-0.5f)), "quad0");
  EXPECT_EQ(HitName(ray(0.5f)), "quad5");
  EXPECT_EQ(HitName(ray(1.5f)), "-") << "inside quad5's box, beside its triangles";

  quads[0]->transform().SetPosition({1, 0, 0});
  EXPECT_EQ(HitName(ray(0.5f)), "quad0");
  EXPECT_EQ(HitName(ray(-0.5f)), "quad1");
  quads[1]->SetActive(false);
  EXPECT_EQ(HitName(ray(-0.5f)), "quad2");

  triangles(0, 1, -1);  // the same mesh, its triangles now over x 0..1
  EXPECT_EQ(HitName(ray(-0.5f)), "-");
  EXPECT_EQ(HitName(ray(0.5f)), "quad2");
  EXPECT_EQ(HitName(ray(1.5f)), "quad0");
  EXPECT_EQ(Physics::RaycastAll(ray(0.5f)).size(), 3u);

  // quad5, the last one added, takes quad2's place in the world's list.
  engine::Object::Destroy(quads[2]);
  Frames(1);
  EXPECT_EQ(HitName(ray(0.5f)), "quad3");
  quads[0]->SetActive(false);
  EXPECT_EQ(HitName(ray(1.5f)), "quad5");
  EXPECT_EQ(Physics::RaycastAll(ray(0.5f)).size(), 2u);
}

TEST_F(PhysicsTest, RaysStartingInsideSolidsDoNotHitThem) {
  Shape(PrimitiveType::Cube, "box", {0, 0, 0}, {4, 4, 4});
  Shape(PrimitiveType::Sphere, "sphere", {0, 0, 0});
  Shape(PrimitiveType::Cube, "beyond", {0, 0, 6});
  EXPECT_EQ(HitName(Ray({0, 0, 0}, {0, 0, 1})), "beyond");
  auto all = Physics::RaycastAll(Ray({0, 0, -1.5f}, {0, 0, 1}));
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].GetGameObject()->GetName(), "sphere");
}

TEST_F(PhysicsTest, EngineComponentsFollowTheirObjectsLifecycle) {
  // Built inactive, nothing of it is hit or drawn as active until the
  // object is switched on; a copy made meanwhile is independent.
  auto object = GameObject::Create("structure");
  object->SetActive(false);
  object->AddComponent<engine::MeshFilter>()->SetSharedMesh(Primitives::GetMesh(PrimitiveType::Cube));
  auto renderer = object->AddComponent<engine::MeshRenderer>();
  object->AddComponent<engine::BoxCollider>();
  EXPECT_FALSE(renderer->IsActiveAndEnabled());
  EXPECT_EQ(HitName(forward), "-");
  auto copy = GameObject::Instantiate(*object);
  EXPECT_FALSE(copy->ActiveInHierarchy());
  object->SetActive(true);
  EXPECT_TRUE(renderer->IsActiveAndEnabled());
  EXPECT_EQ(HitName(forward), "structure");
  engine::Object::Destroy(object);
  copy->SetActive(true);
  Frames(1);
  EXPECT_TRUE(renderer->IsDestroyed());
  EXPECT_EQ(HitName(forward), "structure(Clone)");
}

}  // namespace
