/*
 * Checks which point the orbit camera turns round. CameraPivotService prefers a pivot set
 * explicitly, then asks its sources in order and takes the first that is ready, and ends at a
 * fallback at the origin. The selection source gives the centre of the last selected structure and
 * the region source the centre of what the camera sees; both make a new pivot object on each call
 * and destroy the previous one. The last test runs the chain through OrbitCameraController.
 */
#include <gtest/gtest.h>

#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/scene/Camera.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Primitives.h"
#include "scene/regions/RegionKeyState.h"
#include "support/EngineTest.h"
#include "viewer/camera/CameraPivotService.h"
#include "viewer/camera/OrbitCameraController.h"
#include "viewer/camera/RegionPivotSource.h"
#include "viewer/camera/SelectionPivotSource.h"
#include "viewer/selection/SelectedSet.h"
#include "viewer/support/ViewerDoubles.h"

namespace velmora {
namespace {

using engine::Vector3;

// A source with both answers set by hand. The fields are public so that a test can change them
// after the service has the source, which also shows that the service asks again on each GetPivot
// instead of keeping an old answer.
class FixedSource : public ICameraPivotSource {
 public:
  FixedSource(bool ready, std::shared_ptr<engine::Transform> pivot) : ready(ready), pivot(std::move(pivot)) {}
  bool IsReady() override { return ready; }
  std::shared_ptr<engine::Transform> Pivot() override { return pivot; }
  bool ready;
  std::shared_ptr<engine::Transform> pivot;
};

// Provides a tagged main camera at (0, 1, -5), which decides what counts as visible in the region
// test, and an empty selection shared by the sources and the controller.
class CameraPivotTest : public testing::EngineTest {
 protected:
  CameraPivotTest() {
    camera_ = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera_->GetGameObject()->SetTag("MainCamera");
    camera_->GetTransform()->SetPosition({0, 1, -5});
  }

  // The order of the list is the order of priority, so tests must pass the sources in the order
  // they want them asked.
  std::shared_ptr<CameraPivotService> MakeService(std::vector<std::shared_ptr<ICameraPivotSource>> sources) {
    auto service = engine::GameObject::Create("Pivots")->AddComponent<CameraPivotService>();
    service->Construct(std::move(sources));
    return service;
  }
  std::shared_ptr<engine::Transform> Point(Vector3 position) {
    auto object = engine::GameObject::Create("Point");
    object->transform().SetPosition(position);
    return object->GetTransform();
  }
  // Counts objects by exact name in the whole scene, to find pivot objects left behind by earlier
  // calls.
  int CountNamed(std::string_view name) {
    int count = 0;
    for (const auto& object : Engine().GetScene().AllObjects(true)) count += object->GetName() == name;
    return count;
  }

  std::shared_ptr<engine::Camera> camera_;
  std::shared_ptr<SelectedSet> set_ = std::make_shared<SelectedSet>();
};

TEST_F(CameraPivotTest, TheExplicitPivotComesFirstThenTheFirstReadySourceThenTheFallback) {
  auto a = Point({1, 0, 0});
  auto b = Point({2, 0, 0});
  auto notReady = std::make_shared<FixedSource>(false, a);
  auto ready = std::make_shared<FixedSource>(true, b);
  auto later = std::make_shared<FixedSource>(true, a);
  // The source that is not ready holds a and the ready one holds b, so a result of b shows that
  // readiness is asked before the pivot is used. The third source also holds a and must not be
  // reached.
  auto service = MakeService({notReady, ready, later});
  EXPECT_EQ(service->GetPivot(), b);
  EXPECT_EQ(service->CurrentPivot(), b);

  auto explicitPivot = Point({3, 0, 0});
  service->SetPivot(explicitPivot);
  EXPECT_EQ(service->GetPivot(), explicitPivot);
  service->ResetPivot();
  EXPECT_EQ(service->GetPivot(), b);

  // The first ready source without a pivot leads to the fallback, not to
  // the next source; the fallback is made once, at the origin.
  ready->pivot = nullptr;
  // The source named later is still ready and holds a, so getting a here would mean that the
  // service had gone on to the next source.
  auto fallback = service->GetPivot();
  ASSERT_NE(fallback, nullptr);
  EXPECT_NE(fallback, a);
  EXPECT_EQ(fallback->GetPosition(), Vector3::Zero());
  // With no source ready the path to the fallback is a different one, but the same object must
  // come back, not a second one.
  ready->ready = false;
  later->ready = false;
  EXPECT_EQ(service->GetPivot(), fallback);

  // A destroyed explicit pivot is no pivot.
  service->SetPivot(explicitPivot);
  // The test still holds a shared pointer to the transform, so the pointer is not null. The
  // service has to notice the destroyed state itself, and since both sources are still off, the
  // fallback is what remains.
  engine::Object::DestroyImmediate(explicitPivot->GetGameObject());
  EXPECT_EQ(service->GetPivot(), fallback);
}

TEST_F(CameraPivotTest, TheSelectionSourceTurnsRoundTheLastSelectedStructureWithoutItsPins) {
  SelectionPivotSource source(set_);
  // An empty selection makes the source not ready, which lets the service move on to the next
  // source.
  EXPECT_FALSE(source.IsReady());
  auto humerus = testing::MakeStructure("Humerus", {1, 1, 0}, 0.5f);
  auto radius = testing::MakeStructure("Radius", {-2, 1, 0}, 0.5f);
  // A pin far out on the radius does not move its centre.
  auto pin = testing::MakeMarker("Pin", radius->transform());
  auto dot = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Sphere);
  dot->transform().SetParent(&pin->transform(), false);
  // The dot is placed after it gets its parent, so that it ends up well above the radius. Counted
  // in the bounds, it would pull the centre up from y = 1.
  dot->transform().SetPosition({-2, 5, 0});
  set_->Add(humerus);
  set_->Add(radius);
  ASSERT_TRUE(source.IsReady());
  auto first = source.Pivot();
  EXPECT_EQ(first->GetPosition(), Vector3(-2, 1, 0));

  // Each pivot replaces the one before; the last goes with the source.
  auto second = source.Pivot();
  // A frame runs before the check, so the test does not require the old pivot to vanish within the
  // Pivot call itself.
  Frames(1);
  EXPECT_TRUE(first->IsDestroyed());
  EXPECT_FALSE(second->IsDestroyed());
  {
    // The inner scope ends the source's life while the test still holds its pivot, which shows
    // that the source owns the scene object and removes it on destruction.
    SelectionPivotSource shortLived(set_);
    second = shortLived.Pivot();
  }
  Frames(1);
  EXPECT_TRUE(second->IsDestroyed());

  // The humerus is still selected and alive, yet the result is null: the source looks at the last
  // entry alone and does not step back to an earlier one.
  engine::Object::DestroyImmediate(radius);
  EXPECT_EQ(source.Pivot(), nullptr) << "the last selected object is gone";
}

TEST_F(CameraPivotTest, TheRegionSourceTurnsRoundWhatTheCameraSeesAndKeepsOnePivotObject) {
  auto keys = std::make_shared<RegionKeyState>("", "body");
  RegionPivotSource source(keys, camera_);
  // The ids show the matching rules: blank ids and "bone_head" are refused, "Region" is accepted
  // with a capital inside the group prefix, but "Skin_body" fails where "skin_body" passes.
  for (const auto& [contentId, ready] : std::vector<std::pair<std::string, bool>>{
           {"", false}, {"  ", false}, {"bone_head", false}, {"group_Region_trunk", true}, {"skin_body", true},
           {"fascia_body", true}, {"Skin_body", false}}) {
    keys->SetContentId(contentId);
    EXPECT_EQ(source.IsReady(), ready) << contentId;
  }

  EXPECT_EQ(source.Pivot(), nullptr) << "nothing is drawn";
  auto left = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cube);
  left->transform().SetPosition({-1, 1, 0});
  auto right = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cube);
  right->transform().SetPosition({1, 1, 0});
  // Two decoys follow. Counting this cube would move the centre to z = -10, halfway between 0 and
  // -20. Counting the disabled one at y = 3 would raise it to y = 2. The two visible cubes at x =
  // -1 and x = 1 give exactly (0, 1, 0).
  auto behind = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cube);
  behind->transform().SetPosition({0, 1, -20});
  auto disabled = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cube);
  disabled->transform().SetPosition({0, 3, 0});
  disabled->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
  auto pivot = source.Pivot();
  ASSERT_NE(pivot, nullptr);
  EXPECT_EQ(pivot->GetPosition(), Vector3(0, 1, 0));

  // These calls also destroy the object behind the pivot checked above, so a caller must not keep
  // a pivot across calls.
  for (int i = 0; i < 5; ++i) source.Pivot();
  Frames(1);
  EXPECT_EQ(CountNamed("RegionPivot"), 1) << "every call destroys the pivot object of the call before";
}

// The object pivot mode with an empty selection turns round the fallback at
// the origin, unless the region source is ready.
TEST_F(CameraPivotTest, TheOrbitCameraInTheObjectPivotModeAsksThePivotService) {
  auto keys = std::make_shared<RegionKeyState>("bone_head", "head");
  auto service = MakeService({std::make_shared<SelectionPivotSource>(set_),
                              std::make_shared<RegionPivotSource>(keys, camera_)});
  auto settings = std::make_shared<SettingsService>(std::make_shared<SettingsStore>());
  settings->SetPivotOnSelection(true);
  auto object = engine::GameObject::Create("Orbit");
  // The controller is built while inactive, so that its services are in place before it is
  // activated and runs its first frame.
  object->SetActive(false);
  auto orbit = object->AddComponent<OrbitCameraController>();
  orbit->Construct(std::make_shared<testing::ManualInputSource>(), std::make_shared<ViewerInputSettings>(), settings,
                   service, set_, nullptr);
  object->SetActive(true);
  Frames(1);
  auto cube = testing::MakeStructure("Heart", {0.5f, 1.2f, 0}, 0.4f);

  // The selection is empty and "bone_head" is no region, so neither source is ready and the pivot
  // is the origin. With the region id the drawn cube's centre, (0.5, 1.2, 0), takes over.
  orbit->RecomputePivot();
  EXPECT_EQ(orbit->PivotPoint(), Vector3::Zero());
  keys->SetContentId("group_region_trunk");
  orbit->RecomputePivot();
  EXPECT_EQ(orbit->PivotPoint(), Vector3(0.5f, 1.2f, 0));
  // The expected point is the same as before but comes from another source: the region is switched
  // off again and the selected cube now supplies it.
  set_->Add(cube);
  keys->SetContentId("bone_head");
  orbit->RecomputePivot();
  EXPECT_EQ(orbit->PivotPoint(), Vector3(0.5f, 1.2f, 0));
}

}  // namespace
}  // namespace velmora
