/*
 * Builds a real PinController and drives it from outside: the tests change a StructureInfoState or
 * a PinVisibility, and the controller, listening to both, makes, focuses, filters or drops the
 * pins. The controller itself is asked just for its results. A test first puts placements up on
 * the humerus with Show, since focus, groups and name lists act on standing pins. Fading, scale
 * and facing move on as frames pass, so those checks follow Frames or Seconds, while active flags
 * and states are checked straight after the call.
 */
#include "viewer/pins/PinController.h"

#include <gtest/gtest.h>

#include "engine/scene/Camera.h"
#include "scene/structures/StructureInfoComponent.h"
#include "support/EngineTest.h"
#include "viewer/pins/PinBillboard.h"
#include "viewer/pins/PinDotAnimator.h"
#include "viewer/pins/PinEffects.h"
#include "viewer/pins/PinFactory.h"
#include "viewer/pins/PinFadeRunner.h"
#include "viewer/pins/PinStyle.h"
#include "viewer/pins/PinVisibility.h"
#include "viewer/pins/StructureInfoState.h"
#include "viewer/selection/ISelectedSet.h"
#include "viewer/selection/MarkerTag.h"

namespace velmora {
namespace {

using engine::GameObject;
using ObjectPtr = std::shared_ptr<GameObject>;

// The owner is fixed because the catalogue key is owner, slash, name: a placement called Apex
// finds the record Humerus.lt/Apex, and other names find none.
PlacementRecord Placement(std::string name, int order, engine::Vector3 position = {},
                          engine::Vector3 rotation = {}) {
  PlacementRecord record;
  record.Name = std::move(name);
  record.Owner = "Humerus.lt";
  record.Position = position;
  record.Rotation = rotation;
  record.Order = order;
  return record;
}

// The pin must exist and carry an animator. PinNamed can give null, so pass it names that are
// standing.
int StateOf(const ObjectPtr& pin) { return pin->GetComponent<PinDotAnimator>()->State(); }

// The real pin services on a humerus, with a main camera looking at it.
class PinControllerTest : public testing::EngineTest {
 protected:
  // The member initialisers have already run here, so the state, the visibility and the humerus
  // exist; the catalogue and the runner must be made before the controller that takes them. The
  // camera stands at z -2 and the humerus at z 0, and the scale test counts on that distance of 2.
  PinControllerTest() {
    auto camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    camera->transform().SetPosition(engine::Vector3(0, 1, -2));
    StructureRecord apex;
    apex.Name = "Humerus.lt/Apex";
    catalog_ = std::make_shared<StructureCatalog>(std::vector<StructureRecord>{apex});
    runner_ = GameObject::Create("Pin fades")->AddComponent<PinFadeRunner>();
    controller_ = std::make_shared<PinController>(std::make_shared<PinFactory>(), std::make_shared<PinEffects>(runner_),
                                                  catalog_, state_, visibility_);
    humerus_->transform().SetPosition(engine::Vector3(0, 1, 0));
  }

  // Clears first because a shown group or name list locks the state, and a locked state ignores
  // Show.
  void ShowHumerus() {
    state_->Clear();
    state_->Show("Humerus.lt", humerus_, records_);
  }
  // Gives the first match in the controller's order, so Epicondyle means the pin of order 2, not
  // 3. Null when no pin has the name.
  ObjectPtr PinNamed(std::string_view name) const {
    for (const auto& pin : controller_->AllPins()) {
      if (pin->GetName() == name) return pin;
    }
    return nullptr;
  }

  std::shared_ptr<StructureCatalog> catalog_;
  std::shared_ptr<StructureInfoState> state_ = std::make_shared<StructureInfoState>();
  std::shared_ptr<PinVisibility> visibility_ = std::make_shared<PinVisibility>();
  std::shared_ptr<PinFadeRunner> runner_;
  std::shared_ptr<PinController> controller_;
  ObjectPtr humerus_ = GameObject::Create("Humerus.lt");
  // Out of order on purpose, with a tie and a repeated name: the orders 2, 1, 1, 3 must come out
  // as Apex, Tubercle, then both Epicondyles, which needs a sort that keeps equal values in place.
  std::vector<PlacementRecord> records_ = {Placement("Epicondyle", 2, {0, -0.1f, 0}, {0, 90, 0}),
                                           Placement("Apex", 1, {0.01f, 0.1f, 0}), Placement("Tubercle", 1),
                                           Placement("Epicondyle", 3)};
};

TEST_F(PinControllerTest, PinsArePlacedFromThePlacementsInOrderUnderTheStructure) {
  ShowHumerus();
  const auto& pins = controller_->AllPins();
  ASSERT_EQ(pins.size(), 4u);
  EXPECT_TRUE(controller_->HasPins());
  std::vector<std::string> names;
  for (const auto& pin : pins) names.push_back(pin->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"Apex", "Tubercle", "Epicondyle", "Epicondyle"}))
      << "by order value, equal values in list order";
  // This pointer keeps the object alive past the clearing below, so that it can still be asked
  // whether it was destroyed.
  auto apex = pins[0];
  EXPECT_EQ(apex->transform().GetParent(), humerus_->GetTransform());
  EXPECT_EQ(apex->transform().GetLocalPosition(), engine::Vector3(0.01f, 0.1f, 0));
  EXPECT_TRUE(apex->CompareTag(MarkerTag::kTag));
  EXPECT_TRUE(apex->ActiveSelf());
  // Index 2 is the Epicondyle of order 2, the one placed with a turn of 90 degrees about y.
  auto epicondyle = pins[2];
  EXPECT_NEAR(epicondyle->transform().GetLocalEulerAngles().y, 90.0f, 1e-3f);
  ASSERT_NE(apex->GetComponent<StructureInfoComponent>(), nullptr) << "the catalogue knows Humerus.lt/Apex";
  EXPECT_EQ(apex->GetComponent<StructureInfoComponent>()->Record()->Name, "Humerus.lt/Apex");
  EXPECT_EQ(pins[1]->GetComponent<StructureInfoComponent>(), nullptr) << "an unknown pin still stands";
  EXPECT_EQ(apex->GetComponent<PinBillboard>()->PlacementOwner(), "Humerus.lt");
  EXPECT_EQ(StateOf(apex), PinStyle::kDefault);

  // The pins fade in.
  EXPECT_TRUE(runner_->IsFading());
  // Long enough for the fades of all four pins; a lone pin needs less than 0.25 seconds.
  Seconds(0.5);
  EXPECT_FALSE(runner_->IsFading());
  EXPECT_FLOAT_EQ(apex->GetComponent<PinBillboard>()->DotAlpha(), 1.0f);
  EXPECT_TRUE(PinStyle::FindLine(*apex)->IsEnabled());

  state_->Clear();
  EXPECT_FALSE(controller_->HasPins());
  // The controller lets go of the pins at once; the objects get a frame to disappear.
  Frames(1);
  EXPECT_TRUE(apex->IsDestroyed());
  EXPECT_EQ(humerus_->transform().GetChildCount(), 0);
}

TEST_F(PinControllerTest, FocusingAPinMakesItActiveAndThePreviousOneVisited) {
  ShowHumerus();
  auto apex = PinNamed("Apex");
  auto tubercle = PinNamed("Tubercle");
  state_->FocusPin(apex);
  EXPECT_EQ(controller_->ActivePin(), apex);
  EXPECT_EQ(StateOf(apex), PinStyle::kActive);
  state_->FocusPin(apex);
  EXPECT_FALSE(controller_->IsVisited(apex)) << "focusing the active pin again marks nothing";
  state_->FocusPin(tubercle);
  EXPECT_TRUE(controller_->IsVisited(apex));
  EXPECT_EQ(StateOf(apex), PinStyle::kVisited);
  EXPECT_EQ(PinStyle::FindLine(*apex)->StartColor().r, PinStyle::kVisitedColour.r);
  EXPECT_EQ(StateOf(tubercle), PinStyle::kActive);
  // The state passes on any object it is given, so it is the controller that must ignore one that
  // isn't among its pins.
  state_->FocusPin(humerus_);
  EXPECT_EQ(controller_->ActivePin(), tubercle) << "not a pin";

  // Marking goes by name, so both Epicondyle pins change, although neither was focused.
  state_->MarkVisited("Epicondyle");
  for (const auto& pin : controller_->AllPins()) {
    if (pin->GetName() == "Epicondyle") EXPECT_EQ(StateOf(pin), PinStyle::kVisited);
  }
}

TEST_F(PinControllerTest, GroupsAndNameListsShowOnlyTheirPins) {
  ShowHumerus();
  // Starts from hidden pins to show that ShowGroup brings its own back. The state raises no
  // separate event for that switch, so the controller has to act on the group event.
  state_->SetPinsShown(false);
  state_->ShowGroup("Epicondyle");
  for (const auto& pin : controller_->AllPins()) {
    EXPECT_EQ(pin->ActiveSelf(), pin->GetName() == "Epicondyle") << pin->GetName();
  }
  EXPECT_EQ(controller_->ActivePin()->GetName(), "Epicondyle");
  EXPECT_FLOAT_EQ(controller_->ActivePin()->GetComponent<PinBillboard>()->DotAlpha(), 1.0f) << "revealed at once";

  // The lock left by ShowGroup holds off Show, not a further list. Both listed pins take the
  // active state, but ActivePin is a single one, here Apex.
  state_->ShowOnly({"Apex", "Tubercle"});
  EXPECT_TRUE(PinNamed("Apex")->ActiveSelf());
  EXPECT_TRUE(PinNamed("Tubercle")->ActiveSelf());
  EXPECT_FALSE(PinNamed("Epicondyle")->ActiveSelf());
  EXPECT_EQ(controller_->ActivePin(), PinNamed("Apex"));
  EXPECT_EQ(StateOf(PinNamed("Tubercle")), PinStyle::kActive);

  state_->ShowOnly({"Nothing"});
  EXPECT_EQ(controller_->ActivePin(), nullptr);
  state_->ShowAll();
  for (const auto& pin : controller_->AllPins()) EXPECT_TRUE(pin->ActiveSelf());
}

TEST_F(PinControllerTest, SuppressedPinsStayInactiveWhateverThePinsShownSwitchSays) {
  ShowHumerus();
  visibility_->SetPinsSuppressed(true);
  for (const auto& pin : controller_->AllPins()) EXPECT_FALSE(pin->ActiveSelf()) << "standing pins go too";
  ShowHumerus();
  for (const auto& pin : controller_->AllPins()) EXPECT_FALSE(pin->ActiveSelf()) << "new pins are made inactive";
  // Off and on again ends with the pins shown, so suppression alone holds them back, and lifting
  // it below is enough to activate them.
  state_->SetPinsShown(false);
  state_->SetPinsShown(true);
  for (const auto& pin : controller_->AllPins()) EXPECT_FALSE(pin->ActiveSelf());
  visibility_->SetPinsSuppressed(false);
  for (const auto& pin : controller_->AllPins()) EXPECT_TRUE(pin->ActiveSelf());
  state_->SetPinsShown(false);
  for (const auto& pin : controller_->AllPins()) EXPECT_FALSE(pin->ActiveSelf());
}

TEST_F(PinControllerTest, APinFacesTheCameraAndKeepsItsWorldSizeToTheDistance) {
  humerus_->transform().SetLocalScale(engine::Vector3(2, 2, 2));
  // The placement sits at the local origin, so the parent's scale of 2 doesn't shift the pin and
  // the camera stays 2 units away.
  state_->Show("Humerus.lt", humerus_, {Placement("Apex", 1)});
  auto pin = PinNamed("Apex");
  Frames(2);
  auto camera = engine::Camera::Main();
  auto dot = PinStyle::FindDot(*pin);
  EXPECT_TRUE(dot->GetTransform()->GetRotation() == camera->GetTransform()->GetRotation())
      << "the dot lies in the view plane";
  // Turns the camera without moving it, which leaves the distance for the size checks unchanged.
  camera->GetTransform()->SetRotation(engine::Quaternion::Euler(10, 30, 0));
  Frames(1);
  EXPECT_TRUE(dot->GetTransform()->GetRotation() == camera->GetTransform()->GetRotation());

  // 2 units away: 2 x 0.07 x 0.5 = 0.07, held to 0.01 in world terms.
  EXPECT_NEAR(pin->transform().GetLossyScale().x, 0.01f, 1e-5f);
  EXPECT_NEAR(pin->transform().GetLocalScale().x, 0.005f, 1e-6f) << "a parent scale of 2 halves the local scale";
  // Now 0.1 units away: 0.1 x 0.07 x 0.5 = 0.0035, which is under the limit of 0.01, so the size
  // follows the distance.
  camera->GetTransform()->SetPosition(engine::Vector3(0, 1, -0.1f));
  Frames(1);
  EXPECT_NEAR(pin->transform().GetLossyScale().x, 0.1f * 0.07f * 0.5f, 1e-5f) << "nearer, smaller";
  EXPECT_NEAR(PinStyle::FindLine(*pin)->WidthMultiplier(), 0.1f * 0.07f * 0.5f, 1e-5f);
}

TEST_F(PinControllerTest, ASinglePinFadesInWithoutAStaggerAndAnInactiveRunnerShowsPinsAtOnce) {
  state_->Show("Humerus.lt", humerus_, {Placement("Apex", 1)});
  auto billboard = PinNamed("Apex")->GetComponent<PinBillboard>();
  // Caught in mid-fade. A start delay would leave the alpha too low here, and 0.25 seconds in all
  // must complete it.
  Seconds(0.1);
  EXPECT_GT(billboard->DotAlpha(), 0.3f);
  EXPECT_LT(billboard->DotAlpha(), 0.7f);
  Seconds(0.15);
  EXPECT_FLOAT_EQ(billboard->DotAlpha(), 1.0f);

  // An inactive runner can't carry a fade forward, so the pins must be opaque without a frame
  // passing.
  runner_->GetGameObject()->SetActive(false);
  ShowHumerus();
  for (const auto& pin : controller_->AllPins()) {
    EXPECT_FLOAT_EQ(pin->GetComponent<PinBillboard>()->DotAlpha(), 1.0f);
  }
}

}  // namespace
}  // namespace velmora
