#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GeometryUtility.h"
#include "support/EngineTest.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Quaternion;
using engine::Rect;
using engine::Vector3;
using velmora::testing::ExpectNear;

class CameraTest : public velmora::testing::EngineTest {
 protected:
  CameraTest() { engine::Screen::SetSize(1280, 800); }
  ~CameraTest() override { engine::Screen::Reset(); }

  std::shared_ptr<Camera> MakeCamera(Vector3 position, Quaternion rotation) {
    auto object = GameObject::Create("Camera");
    object->transform().SetPositionAndRotation(position, rotation);
    return object->AddComponent<Camera>();
  }
};

TEST_F(CameraTest, ScreenToRayAndWorldToScreenAgree) {
  for (bool orthographic : {false, true}) {
    SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
    auto camera = MakeCamera({1, 2, -10}, Quaternion::Euler(10, 20, 0));
    camera->SetOrthographic(orthographic);
    camera->SetRect({0.25f, 0, 0.75f, 1});  // a side panel covers the left quarter
    const Vector3 screenPoints[] = {{640, 400, 0}, {320, 0, 0}, {1279, 799, 0}, {900, 123, 0}};
    for (Vector3 screen : screenPoints) {
      auto ray = camera->ScreenPointToRay(screen);
      Vector3 world = ray.GetPoint(7.5f);
      Vector3 back = camera->WorldToScreenPoint(world);
      ExpectNear({back.x, back.y, 0}, screen, 2e-3f);
      // The ray starts on the near plane and goes away from the camera.
      EXPECT_NEAR(camera->WorldToScreenPoint(ray.origin).z, camera->GetNearClipPlane(), 1e-4f);
      EXPECT_GT(back.z, camera->GetNearClipPlane());
      // ScreenToWorldPoint puts the point back at its depth.
      ExpectNear(camera->ScreenToWorldPoint(back), world, 2e-3f);
    }
    engine::Object::Destroy(camera->GetGameObject());
    Frames(1);
  }
}

TEST_F(CameraTest, ProjectionHandValues) {
  // A camera at the origin looking down +Z with a 90 degree vertical field of view.
  auto camera = MakeCamera({0, 0, 0}, Quaternion::Identity());
  camera->SetFieldOfView(90);
  EXPECT_NEAR(camera->GetAspect(), 1.6f, 1e-6f);
  ExpectNear(camera->WorldToViewportPoint({0, 0, 5}), {0.5f, 0.5f, 5});
  // tan(45) = 1: at depth 2 the top edge is at y = 2 and the right edge at x = 3.2.
  ExpectNear(camera->WorldToViewportPoint({3.2f, 2, 2}), {1, 1, 2});
  ExpectNear(camera->WorldToScreenPoint({-3.2f, -2, 2}), {0, 0, 2}, 1e-3f);
  auto ray = camera->ViewportPointToRay({1, 0.5f, 0});
  ExpectNear(ray.direction, Vector3(1.6f, 0, 1).Normalized());
  ExpectNear(ray.origin, Vector3(1.6f, 0, 1) * 0.3f);

  // The matrices project the same way (view space looks down -Z).
  Vector3 world(1, -0.5f, 4);
  auto clip = camera->ProjectionMatrix() * (camera->WorldToCameraMatrix() * engine::Vector4(world, 1));
  Vector3 viewport = camera->WorldToViewportPoint(world);
  EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f, viewport.x, 1e-5f);
  EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f, viewport.y, 1e-5f);
  EXPECT_NEAR(camera->WorldToCameraMatrix().MultiplyPoint3x4(world).z, -4.0f, 1e-5f);

  // A camera turned to face -Z (the front of a model facing +Z) sees +X on its left.
  auto facing = MakeCamera({0, 0, 5}, Quaternion::Euler(0, 180, 0));
  EXPECT_LT(facing->WorldToViewportPoint({1, 0, 0}).x, 0.5f);

  // Pixel rectangle and aspect follow the viewport and the screen size.
  camera->SetRect({0.5f, 0.25f, 2.0f, 0.5f});  // clipped to the screen
  EXPECT_EQ(camera->GetRect(), Rect(0.5f, 0.25f, 0.5f, 0.5f));
  EXPECT_EQ(camera->GetPixelRect(), Rect(640, 200, 640, 400));
  EXPECT_NEAR(camera->GetAspect(), 1.6f, 1e-6f);
  engine::Screen::SetSize(400, 400);
  EXPECT_NEAR(camera->GetAspect(), 1.0f, 1e-6f);
  camera->SetAspect(2);
  EXPECT_EQ(camera->GetAspect(), 2.0f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::Main(), nullptr);
  auto untagged = MakeCamera({}, {});
  auto first = MakeCamera({}, {});
  auto second = MakeCamera({}, {});
  first->GetGameObject()->SetTag("MainCamera");
  second->GetGameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), second);
  second->GetGameObject()->SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  first->SetEnabled(true);
  EXPECT_EQ(Camera::Main(), first);
  EXPECT_EQ(Camera::AllCameras().size(), 2u);
  engine::Object::Destroy(first->GetGameObject());
  Frames(1);
  EXPECT_TRUE(first->IsDestroyed());
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, FrustumPlanesClassifyBoxes) {
  auto camera = MakeCamera({0, 0, 0}, Quaternion::Identity());
  camera->SetFarClipPlane(100);
  auto planes = engine::GeometryUtility::CalculateFrustumPlanes(*camera);
  using engine::Bounds;
  EXPECT_TRUE(engine::GeometryUtility::TestPlanesAABB(planes, Bounds({0, 0, 10}, {1, 1, 1})));
  EXPECT_FALSE(engine::GeometryUtility::TestPlanesAABB(planes, Bounds({0, 0, -10}, {1, 1, 1})));  // behind
  EXPECT_FALSE(engine::GeometryUtility::TestPlanesAABB(planes, Bounds({0, 0, 200}, {1, 1, 1})));  // too far
  EXPECT_FALSE(engine::GeometryUtility::TestPlanesAABB(planes, Bounds({50, 0, 10}, {1, 1, 1})));  // aside
  EXPECT_TRUE(engine::GeometryUtility::TestPlanesAABB(planes, Bounds({8, 0, 10}, {4, 1, 1})));    // crossing
  // Planes face inwards: a point in view is on the positive side of each.
  for (const auto& plane : planes) EXPECT_GT(plane.GetDistanceToPoint({0, 0, 10}), 0.0f);
}

}  // namespace
