/*
 * Checks how focusing on structures turns into camera moves and selection changes.
 * FocusTargetService frames the bounds of the target, or goes to the pose stored in the
 * structure's record if there is one, and then selects the target or adds it to the selection.
 * Most tests use a camera and a selection that write to one shared journal, so the order of calls
 * can be compared as text. The last test uses the real orbit camera and checks where the structure
 * lands on the screen.
 */
#include "viewer/camera/FocusTargetService.h"

#include <gtest/gtest.h>

#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/scene/Camera.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Primitives.h"
#include "scene/support/SampleModel.h"
#include "support/EngineTest.h"
#include "viewer/camera/OrbitCameraController.h"
#include "viewer/selection/SelectedSet.h"
#include "viewer/support/ViewerDoubles.h"

namespace velmora {
namespace {

using engine::Bounds;
using engine::Quaternion;
using engine::Vector3;
using Lines = std::vector<std::string>;

// Takes the record by value and returns the changed copy, so the caller's record stays without a
// view. Position and rotation are set together, as one complete pose.
StructureRecord WithStoredView(StructureRecord record, Vector3 position, Quaternion rotation) {
  record.CameraPosition = Vector3Data{position.x, position.y, position.z};
  record.CameraRotation = QuaternionData{rotation.x, rotation.y, rotation.z, rotation.w};
  return record;
}

class FocusTargetServiceTest : public testing::EngineTest {
 protected:
  // The model root has to exist before the two structures, which are made as its children. The
  // service comes last because it takes the catalogue, and the catalogue is built here with the
  // stored view for "Heart".
  FocusTargetServiceTest() {
    registry_->root = engine::GameObject::Create("Model");
    humerus_ = testing::MakeStructure("Humerus", {1, 1, 0}, 0.5f, "bone", &registry_->root->transform());
    radius_ = testing::MakeStructure("Radius", {-1, 1, 0}, 0.5f, "bone", &registry_->root->transform());
    catalog_ = std::make_shared<StructureCatalog>(std::vector<StructureRecord>{
        WithStoredView(testing::Record("Heart", "organ"), {0, 1.2f, -1}, Quaternion::Euler(0, 10, 0))});
    focus_ = std::make_shared<FocusTargetService>(set_, camera_, registry_, selection_, catalog_);
  }
  // Empties the journal as it reads it, so each check sees just the calls made since the previous
  // one. A forgotten Take would carry old lines into the next comparison.
  Lines Take() {
    Lines lines = *journal_;
    journal_->clear();
    return lines;
  }

  // Must stay above the camera and the selection: members are initialised in the order of
  // declaration, and both take this journal in their initialisers.
  testing::Journal journal_ = testing::NewJournal();
  std::shared_ptr<SelectedSet> set_ = std::make_shared<SelectedSet>();
  std::shared_ptr<testing::JournalOrbitCamera> camera_ = std::make_shared<testing::JournalOrbitCamera>(journal_);
  std::shared_ptr<testing::JournalSelection> selection_ = std::make_shared<testing::JournalSelection>(journal_);
  std::shared_ptr<testing::ModelRegistry> registry_ = std::make_shared<testing::ModelRegistry>();
  std::shared_ptr<StructureCatalog> catalog_;
  std::shared_ptr<FocusTargetService> focus_;
  std::shared_ptr<engine::GameObject> humerus_;
  std::shared_ptr<engine::GameObject> radius_;
};

TEST_F(FocusTargetServiceTest, FocusingTheSelectionFramesItsFirstObjectOrTheWholeModel) {
  // Nothing is selected, so the whole model is framed. The bones are 0.5 wide at x = -1 and x = 1,
  // so together they reach from -1.25 to 1.25, which gives the width of 2.5 round x = 0.
  focus_->FocusSelection();
  ASSERT_EQ(Take(), Lines{"camera bounds"});
  EXPECT_EQ(camera_->framed.back(), Bounds({0, 1, 0}, {2.5f, 0.5f, 0.5f}));
  EXPECT_FALSE(camera_->immediates.back());

  // The radius is added first and is the one framed, although the humerus is the last selected.
  // The camera's selection pivot goes by the last object instead, so the two rules must not be
  // mixed up.
  set_->Add(radius_);
  set_->Add(humerus_);
  focus_->FocusSelection();
  EXPECT_EQ(Take(), Lines{"camera bounds"}) << "framing the selection leaves it as it is";
  EXPECT_EQ(camera_->framed.back(), Bounds({-1, 1, 0}, {0.5f, 0.5f, 0.5f}));

  // A marker object comes first.
  auto pin = testing::MakeMarker("Pin", humerus_->transform());
  set_->Add(pin);
  focus_->FocusSelection();
  EXPECT_EQ(Take(), Lines{"camera bounds"});
}

TEST_F(FocusTargetServiceTest, FocusingAnObjectFramesItsBoundsAndAdjustsTheSelection) {
  focus_->FocusOn(humerus_);
  EXPECT_EQ(Take(), (Lines{"camera bounds", "select Humerus"}));
  EXPECT_EQ(camera_->framed.back(), Bounds({1, 1, 0}, {0.5f, 0.5f, 0.5f}));

  // Already the last selected object: no selection change.
  set_->Add(humerus_);
  focus_->FocusOn(humerus_);
  EXPECT_EQ(Take(), Lines{"camera bounds"});

  // Markers and structures of the marker type join the selection.
  auto landmark = testing::MakeStructure("Landmark", {0, 0, 0}, 0.2f, "bone, marker");
  focus_->FocusOn(landmark);
  EXPECT_EQ(Take(), (Lines{"camera bounds", "add Landmark"}));
  auto pin = testing::MakeMarker("Pin", radius_->transform());
  focus_->FocusOn(pin);
  EXPECT_EQ(Take(), (Lines{"camera bounds", "add Pin"}));

  // Renderers all disabled: a 0.01 box round the position.
  radius_->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
  focus_->FocusOnObjects({radius_, nullptr});
  EXPECT_EQ(camera_->framed.back(), Bounds({-1, 1, 0}, {0.01f, 0.01f, 0.01f}));
  // The radius still has its renderer disabled and adds nothing, not even its small box, so the
  // result is the humerus alone. The small box is used when no object in the list has anything
  // drawn.
  focus_->FocusOnObjects({humerus_, radius_});
  EXPECT_EQ(camera_->framed.back(), Bounds({1, 1, 0}, {0.5f, 0.5f, 0.5f}));
  // An empty list and a null object must not reach the camera. The count of six below is made of
  // the four single focuses and the two lists before this line.
  focus_->FocusOnObjects({});
  focus_->FocusOn(nullptr);
  Take();
  EXPECT_EQ(camera_->framed.size(), 6u);
}

// A selected structure carries its pins (markers with a dot and a label far
// from it); framing it frames the structure, not its pins.
TEST_F(FocusTargetServiceTest, AStructuresPinsAreLeftOutOfItsFraming) {
  auto pin = testing::MakeMarker("Pin", humerus_->transform());
  auto dot = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cube);
  dot->transform().SetParent(&pin->transform(), false);
  // Placed after parenting, so that the dot lies far from the bone. If it counted, the framed box
  // would stretch from the humerus at x = 1 out beyond x = 4.
  dot->transform().SetPosition({4, 3, 0});
  focus_->FocusOn(humerus_);
  EXPECT_EQ(camera_->framed.back(), Bounds({1, 1, 0}, {0.5f, 0.5f, 0.5f}));
  focus_->FocusOn(pin);
  EXPECT_EQ(camera_->framed.back().center, Vector3(4, 3, 0)) << "a pin itself is framed by its own parts";
}

TEST_F(FocusTargetServiceTest, AStoredViewMovesToItsPoseFramedRoundTheStructureOnlyWithAnOffset) {
  // Found by name in the catalogue (the object has no structure component).
  auto heart = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cube);
  heart->SetName("Heart");
  heart->transform().SetPosition({0, 1.2f, 0.2f});
  focus_->FocusOn(heart);
  EXPECT_EQ(Take(), (Lines{"camera move", "select Heart"}));
  // This refers to an entry in the camera's list of moves. Keep its checks before the next focus,
  // since a further entry may make the reference invalid.
  const auto& move = camera_->moves.back();
  EXPECT_EQ(move.position, Vector3(0, 1.2f, -1));
  EXPECT_EQ(move.rotation, Quaternion::Euler(0, 10, 0));
  // Without a screen offset the stored pose is used exactly as it is. A pivot is passed along once
  // an offset is set, as the second half of this test shows.
  EXPECT_FALSE(move.pivot.has_value());
  EXPECT_FALSE(move.immediate);
  EXPECT_EQ(move.durationScale, 2.0f);
  EXPECT_FALSE(move.frameByTranslation);
  EXPECT_FALSE(move.positionAlreadyFramed);

  // The negative vertical part becomes 0 while the horizontal part is kept, and the cleaned pair
  // goes to the camera at once.
  focus_->SetScreenOffset(300, -4);
  EXPECT_EQ(camera_->offsets.back(), engine::Vector2(300, 0));
  // The smooth variant adds the object to the selection, where FocusOn above selected it. The
  // pivot it passes is the centre of the object, not the stored camera position.
  ASSERT_TRUE(focus_->FocusObjectSmoothly(heart));
  EXPECT_EQ(Take(), (Lines{"camera move", "add Heart"}));
  ASSERT_TRUE(camera_->moves.back().pivot.has_value());
  EXPECT_EQ(*camera_->moves.back().pivot, Vector3(0, 1.2f, 0.2f));

  // Without a stored view the camera swings round the object.
  EXPECT_TRUE(focus_->FocusObjectSmoothly(humerus_));
  EXPECT_EQ(Take(), Lines{"camera object Humerus 0.4"});
  EXPECT_FALSE(focus_->FocusObjectSmoothly(nullptr));
}

TEST_F(FocusTargetServiceTest, OffsetsAndInsetsAreCleanedAndPassedOn) {
  // NaN is turned into 0 and still passed on, so the camera receives a call for each setter but
  // never a value that would spoil its arithmetic.
  focus_->SetVerticalOffset(std::numeric_limits<float>::quiet_NaN());
  focus_->SetVerticalOffset(120);
  EXPECT_EQ(camera_->offsets, (std::vector<engine::Vector2>{{0, 0}, {0, 120}}));
  EXPECT_EQ(focus_->ScreenOffsetY(), 120.0f);
  // Negative and infinite insets both become 0, each on its own, while ordinary values such as 320
  // and 40 pass unchanged.
  focus_->SetViewportInsets(-10, std::numeric_limits<float>::infinity());
  focus_->SetViewportInsets(320, 40);
  EXPECT_EQ(camera_->insets, (std::vector<engine::Vector2>{{0, 0}, {320, 40}}));
  // MoveTo hands its arguments straight to the camera without looking up a structure; the checks
  // below make sure that the flags and the pivot arrive.
  focus_->MoveTo({1, 2, 3}, Quaternion::Identity(), Vector3(0, 0, 1), true, 1.0f, true, false);
  ASSERT_EQ(camera_->moves.size(), 1u);
  EXPECT_TRUE(camera_->moves.back().immediate);
  EXPECT_TRUE(camera_->moves.back().frameByTranslation);
  EXPECT_EQ(*camera_->moves.back().pivot, Vector3(0, 0, 1));
}

// With the real camera: a structure with a stored view, a side panel open.
TEST(FocusWithOrbitCameraTest, AStoredViewWithASidePanelKeepsTheStructureInTheFreePartOfTheScreen) {
  // The capture and the folder are declared before the runtime, so they are destroyed after it and
  // the runtime can still use the data path while it shuts down.
  testing::ConsoleCapture console;
  testing::TempDir dir("velmora-focus");
  engine::RuntimeOptions options;
  options.persistentDataPath = dir.Path();
  engine::Runtime runtime(options);
  auto cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  auto camera = cameraObject->AddComponent<engine::Camera>();
  camera->GetTransform()->SetPosition({0, 1.5f, -3});
  auto set = std::make_shared<SelectedSet>();
  auto orbitObject = engine::GameObject::Create("Orbit");
  // Inactive until Construct has supplied the services; the frame that follows activation lets the
  // controller start before it is asked to move.
  orbitObject->SetActive(false);
  auto orbit = orbitObject->AddComponent<OrbitCameraController>();
  orbit->Construct(std::make_shared<testing::ManualInputSource>(), std::make_shared<ViewerInputSettings>(),
                   std::make_shared<SettingsService>(std::make_shared<SettingsStore>()),
                   std::make_shared<testing::JournalPivotService>(testing::NewJournal()), set, nullptr);
  orbitObject->SetActive(true);
  runtime.RunFrames(1);

  auto heart = testing::MakeStructure("Heart", {0.1f, 1.2f, 0.1f}, 0.2f, "organ");
  // Here the view comes from the record on the structure's own component. The catalogue below is
  // empty, so a lookup by name could not supply it.
  heart->GetComponent<StructureComponent>()->SetRecord(std::make_shared<const StructureRecord>(
      WithStoredView(testing::Record("Heart", "organ"), {0.1f, 1.2f, -0.6f}, Quaternion::Identity())));
  auto catalog = std::make_shared<StructureCatalog>();
  auto registry = std::make_shared<testing::ModelRegistry>();
  FocusTargetService focus(set, orbit, registry, std::make_shared<testing::JournalSelection>(testing::NewJournal()),
                           catalog);
  focus.SetScreenOffset(500, 0);
  focus.FocusOn(heart);
  // The move is animated, so the time has to pass before the final pose can be measured.
  runtime.AdvanceSeconds(3.0);
  auto onScreen = camera->WorldToScreenPoint({0.1f, 1.2f, 0.1f});
  // The stored pose looks straight at the heart, which alone would put it in the middle of the
  // screen. An offset of 500 moves the middle of the free part by half of that, 250 pixels to the
  // right, and leaves the height unchanged.
  EXPECT_NEAR(onScreen.x, engine::Screen::Width() / 2.0f + 250.0f, 0.5f);
  EXPECT_NEAR(onScreen.y, engine::Screen::Height() / 2.0f, 0.5f);
  EXPECT_NEAR(orbit->PivotPoint().z, 0.1f, 1e-4f) << "the structure is the pivot";
  // The stored camera stands at z = -0.6 and the heart at z = 0.1, so the distance is 0.7. Making
  // room for the panel must not bring the camera closer or move it away.
  EXPECT_NEAR(Vector3::Distance(camera->GetTransform()->GetPosition(), {0.1f, 1.2f, 0.1f}), 0.7f, 1e-3f);
}

}  // namespace
}  // namespace velmora
