#include "viewer/camera/OrbitCameraController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <source_location>

#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/scene/Primitives.h"
#include "support/EngineTest.h"
#include "viewer/camera/CameraMath.h"
#include "viewer/selection/MarkerTag.h"
#include "viewer/selection/SelectedSet.h"
#include "viewer/support/ViewerDoubles.h"

namespace velmora {
namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f,
                std::source_location at = std::source_location::current()) {
  ::testing::ScopedTrace trace(at.file_name(), static_cast<int>(at.line()), "");
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Degrees above (positive) or below the pivot's horizon.
float Elevation(Vector3 position, Vector3 pivot) {
  Vector3 d = (position - pivot).Normalized();
  return std::asin(engine::Mathf::Clamp(d.y, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
}

class OrbitCameraTest : public testing::EngineTest {
 protected:
  OrbitCameraTest() {
    cameraObject_ = engine::GameObject::Create("Main Camera");
    cameraObject_->SetTag("MainCamera");
    camera_ = cameraObject_->AddComponent<engine::Camera>();
    // Two units in front of the default pivot (0, 1.5, 0), looking at it.
    camera_->GetTransform()->SetPosition(kStart);
    Build();
  }

  void Build(std::shared_ptr<IDeviceProfile> profile = nullptr, std::shared_ptr<ICameraPivotService> pivots = nullptr) {
    if (controllerObject_) engine::Object::DestroyImmediate(controllerObject_);
    controllerObject_ = engine::GameObject::Create("Orbit");
    controllerObject_->SetActive(false);
    controller_ = controllerObject_->AddComponent<OrbitCameraController>();
    controller_->Construct(source_, settings_, userSettings_, std::move(pivots), set_, std::move(profile));
    controllerObject_->SetActive(true);
    Frames(1);
  }

  void Raise(Vector2 orbit, Vector2 pan = {}, float zoom = 0.0f) { source_->Raise(InputFrame(orbit, pan, zoom, false, {})); }
  // Lets the camera catch up with its rig.
  void Settle() { Seconds(3.0); }
  engine::Transform& Rig() { return *controller_->Rig(); }
  Vector3 CameraAt() { return camera_->GetTransform()->GetPosition(); }

  static constexpr Vector3 kStart{0.0f, 1.5f, -2.0f};
  static constexpr Vector3 kPivot{0.0f, 1.5f, 0.0f};
  std::shared_ptr<testing::ManualInputSource> source_ = std::make_shared<testing::ManualInputSource>();
  std::shared_ptr<ViewerInputSettings> settings_ = std::make_shared<ViewerInputSettings>();
  std::shared_ptr<SettingsService> userSettings_ = std::make_shared<SettingsService>(std::make_shared<SettingsStore>());
  std::shared_ptr<SelectedSet> set_ = std::make_shared<SelectedSet>();
  std::shared_ptr<engine::GameObject> cameraObject_;
  std::shared_ptr<engine::Camera> camera_;
  std::shared_ptr<engine::GameObject> controllerObject_;
  std::shared_ptr<OrbitCameraController> controller_;
};

TEST_F(OrbitCameraTest, TheCameraEasesTowardsItsRigByTheFrameTimeFactor) {
  EXPECT_NEAR(CameraMath::EasingFactor(1.0f / 60.0f), 1.0f - std::exp(-7.0f / 60.0f), 1e-6f);
  EXPECT_NEAR(CameraMath::EasingFactor(1.0f / 60.0f), 0.11f, 0.005f);
  EXPECT_EQ(CameraMath::EasingFactor(0.0f), 0.0f);
  ExpectNear(Rig().GetPosition(), kStart);

  Rig().SetPositionAndRotation(kStart + Vector3(1, 0, 0), Quaternion::Euler(0, 30, 0));
  Frames(1);
  float t = 1.0f - std::exp(-7.0f / 60.0f);
  ExpectNear(CameraAt(), kStart + Vector3(t, 0, 0));
  EXPECT_NEAR(Quaternion::Angle(camera_->GetTransform()->GetRotation(), Quaternion::Identity()), 30.0f * t, 0.01f);

  // Half a second later the rest of the way is exp(-3.5) of it.
  Seconds(0.5);
  EXPECT_NEAR(CameraAt().x, 1.0f - std::exp(-7.0f * (0.5f + 1.0f / 60.0f)), 1e-3f);

  // A frame without time moves nothing.
  Engine().SetTimeScale(0.0);
  Vector3 before = CameraAt();
  Frames(5);
  ExpectNear(CameraAt(), before, 1e-6f);
  Engine().SetTimeScale(1.0);
  Settle();
  ExpectNear(CameraAt(), kStart + Vector3(1, 0, 0), 1e-4f);
}

TEST_F(OrbitCameraTest, AnOrbitDeltaTurnsTheRigRoundThePivotAndStopsShortOfThePoles) {
  // 10 units x orbit speed 5 x 0.35 = 17.5 degrees about world up.
  Raise({10, 0});
  ExpectNear(Rig().GetPosition(), kPivot + Quaternion::AngleAxis(17.5f, Vector3::Up()) * (kStart - kPivot));
  ExpectNear(Rig().Forward(), (kPivot - Rig().GetPosition()).Normalized());

  // The speed setting scales it: 2 x 4 units = 14 degrees more.
  userSettings_->SetCameraSpeedFactor(2.0f);
  Raise({4, 0});
  ExpectNear(Rig().GetPosition(), kPivot + Quaternion::AngleAxis(31.5f, Vector3::Up()) * (kStart - kPivot));
  userSettings_->SetCameraSpeedFactor(1.0f);

  // Upwards the rig goes down (the model turns with the pointer); the pitch
  // never brings it within 5 degrees of a pole, and a stopped pitch keeps the
  // yaw of the same frame.
  Raise({0, 10});
  EXPECT_NEAR(Elevation(Rig().GetPosition(), kPivot), -17.5f, 0.01f);
  for (int i = 0; i < 20; ++i) Raise({0, 10});
  float elevation = Elevation(Rig().GetPosition(), kPivot);
  EXPECT_GE(elevation, -85.0f);
  EXPECT_LT(elevation, -85.0f + 17.5f);
  Vector3 before = Rig().GetPosition() - kPivot;
  Raise({10, 10});
  EXPECT_NEAR(Elevation(Rig().GetPosition(), kPivot), elevation, 0.01f);
  EXPECT_NEAR(Vector3::Distance(Rig().GetPosition(), kPivot), 2.0f, 1e-4f);
  EXPECT_GT(Vector3::Angle(Vector3(before.x, 0, before.z), Vector3(Rig().GetPosition().x, 0, Rig().GetPosition().z)),
            10.0f);
  for (int i = 0; i < 30; ++i) Raise({0, -10});
  EXPECT_LE(Elevation(Rig().GetPosition(), kPivot), 85.0f);
  // No roll: the rig's right axis stays level.
  EXPECT_NEAR(Rig().Right().y, 0.0f, 1e-4f);
}

TEST_F(OrbitCameraTest, AZoomStepIsProportionalStopsAtTheNearestDistanceAndNeverLeavesTheRange) {
  // One wheel notch (12 x 0.1): 1.2 x 0.17 x 0.5 of the camera's distance.
  Raise({}, {}, 1.2f);
  EXPECT_NEAR(Vector3::Distance(Rig().GetPosition(), kPivot), 2.0f * (1.0f - 1.2f * 0.085f), 1e-4f);

  // Zooming in, steps and frames apart, ends at or above the nearest
  // distance and always on the camera's side of the pivot.
  for (int i = 0; i < 200; ++i) {
    Raise({}, {}, 1.2f);
    Frames(2);
  }
  Settle();
  float nearest = Vector3::Distance(Rig().GetPosition(), kPivot);
  EXPECT_GE(nearest, settings_->MinDistance - 1e-5f);
  EXPECT_LT(nearest, 0.05f);
  EXPECT_LT(Rig().GetPosition().z, kPivot.z);

  // A huge step that would pass the pivot stops at the nearest distance.
  Raise({}, {}, -10.0f);
  Settle();
  Raise({}, {}, 60.0f);
  EXPECT_NEAR(Vector3::Distance(Rig().GetPosition(), kPivot), settings_->MinDistance, 1e-4f);
  EXPECT_LT(Rig().GetPosition().z, kPivot.z);

  // Out: a step that would leave 10 units is dropped whole.
  for (int i = 0; i < 400; ++i) {
    Raise({}, {}, -12.0f);
    Frames(1);
  }
  float farthest = Vector3::Distance(Rig().GetPosition(), kPivot);
  EXPECT_LE(farthest, settings_->MaxDistance);
  EXPECT_GT(farthest, 5.0f);
}

TEST_F(OrbitCameraTest, APanMovesTheRigAgainstThePointerByTheDistance) {
  // distance 2 x pan speed 0.02 x 2 x 0.8 = 0.064 per unit.
  Raise({}, {1, 0});
  ExpectNear(Rig().GetPosition(), kStart + Vector3(-0.064f, 0, 0));
  Raise({}, {0, -2});
  ExpectNear(Rig().GetPosition(), kStart + Vector3(-0.064f, 0.128f, 0));
}

TEST_F(OrbitCameraTest, AHandheldDeviceScalesTheStepsAndANarrowScreenNarrowsTheView) {
  Build(std::make_shared<testing::FixedDeviceProfile>(true, true));
  ASSERT_TRUE(controller_->IsFieldOfViewCapped());
  EXPECT_FLOAT_EQ(camera_->GetFieldOfView(), 40.0f);
  float ratio = std::tan(30.0f * engine::Mathf::Deg2Rad) / std::tan(20.0f * engine::Mathf::Deg2Rad);
  EXPECT_NEAR(controller_->FieldOfViewScale(), ratio, 1e-4f);
  // Further away by as much, so that the framing stays.
  EXPECT_NEAR(Vector3::Distance(CameraAt(), kPivot), 2.0f * ratio, 1e-4f);
  ExpectNear(Rig().GetPosition(), CameraAt());

  Vector3 start = Rig().GetPosition();
  Raise({10, 0});
  EXPECT_NEAR(Vector3::Angle(start - kPivot, Rig().GetPosition() - kPivot), 17.5f * 2.125f, 0.01f);

  // Framing distances grow by the same ratio.
  controller_->FocusOnPoint(kPivot, true);
  EXPECT_NEAR(Vector3::Distance(CameraAt(), kPivot), ratio, 1e-4f);
}

TEST_F(OrbitCameraTest, ZoomAndPanPickThePivotUnderTheViewCentre) {
  auto cube = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cube);
  cube->transform().SetPosition({0.3f, 1.5f, 0.0f});
  cube->transform().SetLocalScale({0.4f, 0.4f, 0.4f});
  // The view centre misses the cube: no pivot change.
  Raise({}, {}, 0.1f);
  ExpectNear(controller_->PivotPoint(), kPivot);

  // Centred on the cube's front face: the hit point is the pivot.
  controller_->FocusOnPoint({0.3f, 1.5f, -0.2f}, true);
  Raise({}, {}, 0.1f);
  ExpectNear(controller_->PivotPoint(), {0.3f, 1.5f, -0.2f}, 1e-3f);

  // A few pixels off the cube, the rings round the centre find it.
  controller_->FocusOnPoint({0.08f, 1.5f, -0.2f}, true);
  float pixelsOff = std::fabs(camera_->WorldToScreenPoint({0.1f, 1.5f, -0.2f}).x - engine::Screen::Width() * 0.5f);
  ASSERT_LT(pixelsOff, 20.0f);
  ASSERT_GT(pixelsOff, 1.0f);
  Raise({}, {1, 0});
  EXPECT_NEAR(controller_->PivotPoint().z, -0.2f, 1e-3f);
  EXPECT_GE(controller_->PivotPoint().x, 0.1f - 1e-3f);
}

// A pin stands out of its structure towards the viewer: the pivot under the
// view centre is the structure's surface behind it, in both pivot modes (a
// pin's collider near the camera made a drag turn the view away).
TEST_F(OrbitCameraTest, ThePivotUnderTheViewCentrePassesOverPinsToTheirStructure) {
  // The camera looks along +z at the cube's front face (z = 0.3); the pin's
  // sphere (z from -1.7 to -0.7) and a part inside it stand between.
  auto cube = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cube);
  cube->transform().SetPosition({0.0f, 1.5f, 0.8f});
  auto pin = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Sphere);
  pin->SetTag(std::string(MarkerTag::kTag));
  pin->transform().SetParent(&cube->transform());
  pin->transform().SetPosition({0.0f, 1.5f, -1.2f});
  auto pinPart = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cube);
  pinPart->transform().SetParent(&pin->transform());
  pinPart->transform().SetPosition({0.0f, 1.5f, -1.3f});
  pinPart->transform().SetLocalScale({0.1f, 0.1f, 0.1f});
  for (bool objectMode : {false, true}) {
    SCOPED_TRACE(objectMode ? "object pivot mode" : "view centre");
    userSettings_->SetPivotOnSelection(objectMode);
    set_->Clear();
    if (objectMode) set_->Add(cube);
    Build();
    ExpectNear(controller_->PivotPoint(), kPivot);
    controller_->RecomputePivot();
    ExpectNear(controller_->PivotPoint(), {0.0f, 1.5f, 0.3f}, 1e-3f);
  }
}

TEST_F(OrbitCameraTest, InTheObjectPivotModeThePivotServiceChoosesAndTheSelectionIsTheFallback) {
  userSettings_->SetPivotOnSelection(true);
  auto journal = testing::NewJournal();
  auto pivots = std::make_shared<testing::JournalPivotService>(journal);
  Build(nullptr, pivots);
  auto marker = engine::GameObject::Create("Pivot");
  marker->transform().SetPosition({1, 2, 3});
  pivots->pivot = marker->GetTransform();
  controller_->RecomputePivot();
  ExpectNear(controller_->PivotPoint(), {1, 2, 3});

  // Without a pivot service: a hit on the selection, then that hit while
  // the centre misses, then (after a change of the set) the selection's centre.
  Build(nullptr, nullptr);
  auto cube = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cube);
  cube->transform().SetPosition({0.0f, 1.5f, 0.5f});
  auto other = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cube);
  other->transform().SetPosition({0.0f, 1.5f, -0.9f});
  other->transform().SetLocalScale({0.1f, 0.1f, 0.1f});
  set_->Add(cube);
  controller_->RecomputePivot();
  // Only selected objects count: the small cube in front is passed.
  ExpectNear(controller_->PivotPoint(), {0.0f, 1.5f, 0.0f}, 1e-3f);
  controller_->FocusOnPoint({3.0f, 1.5f, 0.0f}, true);
  controller_->RecomputePivot();
  ExpectNear(controller_->PivotPoint(), {0.0f, 1.5f, 0.0f}, 1e-3f);
  set_->Add(other);
  controller_->FocusOnPoint({3.0f, 1.5f, 0.0f}, true);
  controller_->RecomputePivot();
  // The centre of both boxes (z from -0.95 to 1).
  ExpectNear(controller_->PivotPoint(), {0.0f, 1.5f, 0.025f}, 1e-3f);
}

TEST_F(OrbitCameraTest, FramingMovesRunAsTimedTransitionsThatANewMoveCancels) {
  // A point: 1 unit away along the current viewing direction.
  controller_->FocusOnPoint({0, 1.5f, 1}, false);
  EXPECT_TRUE(controller_->IsTransitionRunning());
  ExpectNear(Rig().GetPosition(), {0, 1.5f, 0});
  ExpectNear(controller_->PivotPoint(), {0, 1.5f, 1});
  // Smooth steps over 0.4 s: half way at 0.2 s, there at 0.4 s.
  Seconds(0.2);
  ExpectNear(CameraAt(), {0, 1.5f, -1}, 0.02f);
  Seconds(0.25);
  EXPECT_FALSE(controller_->IsTransitionRunning());
  ExpectNear(CameraAt(), {0, 1.5f, 0});

  // Bounds: max(0.5, 2 x |extents|) away from the centre, looking at it.
  controller_->FocusOnBounds(engine::Bounds({0, 1.5f, 4}, {2, 2, 2}), false);
  Frames(3);
  // A new move replaces the running one at once.
  controller_->MoveTo({5, 1.5f, 0}, Quaternion::Euler(0, -90, 0), std::nullopt, false, 2.0f, false, false);
  Seconds(0.5);
  EXPECT_TRUE(controller_->IsTransitionRunning()) << "scale 2: 0.8 s";
  Seconds(0.35);
  EXPECT_FALSE(controller_->IsTransitionRunning());
  ExpectNear(CameraAt(), {5, 1.5f, 0});
  EXPECT_NEAR(Quaternion::Angle(camera_->GetTransform()->GetRotation(), Quaternion::Euler(0, -90, 0)), 0.0f, 0.1f);

  controller_->FocusOnBounds(engine::Bounds({0, 1.5f, 4}, {2, 2, 2}), true);
  float distance = 2.0f * Vector3(1, 1, 1).Magnitude();
  // Seen from where the camera was (5, 1.5, 0).
  ExpectNear(CameraAt(), Vector3(0, 1.5f, 4) + Vector3(5, 0, -4).Normalized() * distance, 1e-3f);
  ExpectNear(camera_->GetTransform()->Forward(), -Vector3(5, 0, -4).Normalized(), 1e-3f);
  ExpectNear(controller_->PivotPoint(), {0, 1.5f, 4});
  EXPECT_FALSE(controller_->IsTransitionRunning());
}

TEST_F(OrbitCameraTest, TheScreenOffsetKeepsTheFramedTargetInTheFreePartOfTheView) {
  const float width = static_cast<float>(engine::Screen::Width());
  const float height = static_cast<float>(engine::Screen::Height());
  Vector3 target{0, 1.5f, 1};
  controller_->FocusOnPoint(target, true);
  EXPECT_NEAR(camera_->WorldToScreenPoint(target).x, width / 2, 0.01f);

  controller_->SetScreenOffset(400, 0);
  controller_->FocusOnPoint(target, true);
  EXPECT_NEAR(camera_->WorldToScreenPoint(target).x, width / 2 + 200, 0.05f);
  EXPECT_NEAR(camera_->WorldToScreenPoint(target).y, height / 2, 0.05f);
  EXPECT_NEAR(camera_->GetTransform()->Right().y, 0.0f, 1e-4f) << "no roll";

  // Changing the offset reframes the rig round the pivot; (0, 0) centres.
  controller_->SetScreenOffset(0, 0);
  Settle();
  EXPECT_NEAR(camera_->WorldToScreenPoint(target).x, width / 2, 0.05f);
  controller_->SetVerticalOffset(200);
  Settle();
  EXPECT_NEAR(camera_->WorldToScreenPoint(target).y, height / 2 + 100, 0.05f);

  // Framing by translation keeps the rotation and shifts the position.
  controller_->SetScreenOffset(400, 0);
  controller_->MoveTo({0, 1.5f, -1}, Quaternion::Identity(), target, true, 1.0f, true, false);
  EXPECT_NEAR(Quaternion::Angle(camera_->GetTransform()->GetRotation(), Quaternion::Identity()), 0.0f, 0.01f);
  EXPECT_NEAR(camera_->WorldToScreenPoint(target).x, width / 2 + 200, 0.05f);

  // Offsets that are not finite or negative count as none.
  controller_->SetScreenOffset(-5, std::nanf(""));
  controller_->FocusOnPoint(target, true);
  EXPECT_NEAR(camera_->WorldToScreenPoint(target).x, width / 2, 0.01f);
}

TEST_F(OrbitCameraTest, ViewportInsetsLeaveTheRestOfTheScreenAndAtLeastFivePercent) {
  controller_->SetViewportInsets(320, 200);
  EXPECT_EQ(camera_->GetRect(), engine::Rect(0.25f, 0.25f, 0.75f, 0.75f));
  controller_->SetViewportInsets(5000, 5000);
  EXPECT_NEAR(camera_->GetRect().x, 0.95f, 1e-6f);
  EXPECT_NEAR(camera_->GetRect().width, 0.05f, 1e-6f);
  EXPECT_NEAR(camera_->GetRect().y, 0.95f, 1e-6f);
  controller_->SetViewportInsets(std::numeric_limits<float>::infinity(), -3);
  EXPECT_EQ(camera_->GetRect(), engine::Rect(0, 0, 1, 1));
}

TEST_F(OrbitCameraTest, AnObjectViewSwingsTheRigAndResetReturnsToTheStart) {
  auto journal = testing::NewJournal();
  auto pivots = std::make_shared<testing::JournalPivotService>(journal);
  Build(nullptr, pivots);
  auto target = engine::GameObject::Create("Target");
  target->transform().SetPositionAndRotation({1, 1, 1}, Quaternion::Euler(0, 180, 0));
  controller_->FocusOnObject(target, 0.4f);
  EXPECT_EQ(pivots->pivot, target->GetTransform());
  ExpectNear(controller_->PivotPoint(), {1, 1, 1});
  Seconds(0.5);
  // In front of the target (along its forward axis) at the focus distance.
  ExpectNear(Rig().GetPosition(), {1, 1, 1 - 0.16f});
  ExpectNear(Rig().Forward(), {0, 0, 1});
  Settle();
  ExpectNear(CameraAt(), {1, 1, 1 - 0.16f}, 1e-3f);

  camera_->SetFieldOfView(50);
  controller_->ResetCameraView();
  EXPECT_EQ(journal->back(), "reset pivot");
  ExpectNear(CameraAt(), kStart);
  ExpectNear(Rig().GetPosition(), kStart);
  ExpectNear(controller_->PivotPoint(), kPivot);
  EXPECT_FLOAT_EQ(camera_->GetFieldOfView(), 60.0f);

  // A destroyed target ends the swing where it is.
  controller_->FocusOnObject(target, 1.0f);
  Seconds(0.2);
  engine::Object::Destroy(target);
  Frames(2);
  Vector3 stopped = Rig().GetPosition();
  Seconds(1.0);
  ExpectNear(Rig().GetPosition(), stopped);
}

TEST_F(OrbitCameraTest, AComponentFoundInTheSceneListensToTheSourceItIsGiven) {
  auto object = engine::GameObject::Create("Scene camera rig");
  auto controller = object->AddComponent<OrbitCameraController>();  // enabled before injection
  controller->Construct(source_, settings_, userSettings_, nullptr, set_, nullptr);
  Frames(1);
  controllerObject_->SetActive(false);
  Vector3 start = controller->Rig()->GetPosition();
  Raise({}, {1, 0});
  EXPECT_NE(controller->Rig()->GetPosition(), start);
}

}  // namespace
}  // namespace velmora
