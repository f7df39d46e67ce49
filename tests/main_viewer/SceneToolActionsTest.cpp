/*
 * Presses each scene tool over the installed viewer services and compares three things: the state
 * the tools publish, the state of the services themselves and the analytics record. The fixture
 * loads the head's bones and appends each published state to a list, so Last gives the newest one
 * and the list's length shows whether a press published at all. Many tests also change a service
 * behind the tools' back, by undoing a step or hiding the pins, to check that the tools follow the
 * shared state. Last needs at least one published state.
 */
#include "main_viewer/SceneToolActions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Renderer.h"
#include "main_viewer/ViewerSettingFlags.h"
#include "main_viewer/support/InstalledViewerTest.h"
#include "viewer/selection/MarkerTag.h"

namespace velmora {
namespace {

// The tools over the installed scene services with the head's bones loaded.
class SceneToolActionsTest : public testing::InstalledViewerTest {
 protected:
  SceneToolActionsTest() {
    loaded_ = Load("bone_head");
    tools_ = container_.Resolve<ISceneToolActions>();
    tools_->StateChanged().Add([this](const SceneToolState& state) { states_.push_back(state); });
    tools_->Notice().Add([this] { ++notices_; });
    tools_->ToolsChanged().Add([this] { ++toolsChanged_; });
  }
  void SetUp() override { ASSERT_TRUE(loaded_); }

  std::shared_ptr<engine::GameObject> Select(const std::string& name) {
    auto object = Structure(name);
    EXPECT_TRUE(object) << name;
    // Selects through the scene's selection service, as the tools read it there; with multi-select
    // on, a second call adds to the first.
    Scene().Selection().Selection()->Select(object);
    return object;
  }
  static std::vector<std::shared_ptr<engine::Material>> MaterialsOf(const std::shared_ptr<engine::GameObject>& object) {
    // The vectors hold shared pointers, so comparing two of them compares identity: a swapped
    // material shows up, a change inside the same material does not.
    return object->GetComponent<engine::Renderer>()->GetSharedMaterials();
  }
  const SceneToolState& Last() const { return states_.back(); }

  bool loaded_ = false;
  std::shared_ptr<ISceneToolActions> tools_;
  std::vector<SceneToolState> states_;
  int notices_ = 0;
  int toolsChanged_ = 0;
};

TEST_F(SceneToolActionsTest, IsolatingTwiceRestoresTheVisibilityAndReportsOnThenOff) {
  auto cranium = Structure("Cranium");
  // Cranium is not selected, so its materials show what isolation does to the rest of the model
  // and whether the second press puts the very same materials back.
  auto before = MaterialsOf(cranium);
  Select("Mandible");
  auto cameraBefore = Scene().Camera().Camera()->TargetPosition();

  tools_->ToggleIsolation();
  ASSERT_EQ(states_.size(), 1u);
  EXPECT_TRUE(Last().Isolated);
  EXPECT_TRUE(Last().HasSelection);
  EXPECT_TRUE(Scene().Visibility().History()->IsIsolated());
  EXPECT_NE(MaterialsOf(cranium), before) << "the rest of the head is ghosted";
  EXPECT_NE(Scene().Camera().Camera()->TargetPosition(), cameraBefore) << "isolating frames the selection";

  tools_->ToggleIsolation();
  EXPECT_FALSE(Last().Isolated);
  EXPECT_FALSE(Scene().Visibility().History()->IsIsolated());
  EXPECT_EQ(MaterialsOf(cranium), before);
  EXPECT_EQ(analytics_->isolations, (std::vector<bool>{true, false}));
  EXPECT_EQ(analytics_->tools, (std::vector<std::string>{"tool_isolate:Mandible", "tool_isolate:Mandible"}));
}

TEST_F(SceneToolActionsTest, IsolationWithoutASelectionWarnsAndChangesNothing) {
  tools_->ToggleIsolation();
  EXPECT_TRUE(states_.empty());
  EXPECT_TRUE(analytics_->isolations.empty());
  // The press is reported even though it is refused, with none in place of a structure name; the
  // isolation report is not sent.
  EXPECT_EQ(analytics_->tools, std::vector<std::string>{"tool_isolate:none"});
  EXPECT_EQ(log_->Warnings().size(), 1u);
  EXPECT_FALSE(Scene().Visibility().History()->IsIsolated());
}

TEST_F(SceneToolActionsTest, WithFocusOnIsolateOffTheCameraStays) {
  Settings().SetFocusOnIsolate(false);
  Select("Mandible");
  auto cameraBefore = Scene().Camera().Camera()->TargetPosition();
  tools_->ToggleIsolation();
  EXPECT_TRUE(Last().Isolated);
  EXPECT_EQ(Scene().Camera().Camera()->TargetPosition(), cameraBefore);
}

// An isolation that ended elsewhere (its step undone) is not ended a second
// time: the next press isolates again.
TEST_F(SceneToolActionsTest, AnIsolationEndedElsewhereIsStartedAgainByTheNextPress) {
  Select("Mandible");
  tools_->ToggleIsolation();
  // Ends the isolation through the history, without telling the tools. A press that trusted a
  // remembered flag would now report off; the expected record is on twice.
  Scene().Visibility().History()->UndoLastStep();
  ASSERT_FALSE(Scene().Visibility().History()->IsIsolated());
  tools_->ToggleIsolation();
  EXPECT_TRUE(Scene().Visibility().History()->IsIsolated());
  EXPECT_EQ(analytics_->isolations, (std::vector<bool>{true, true}));
}

TEST_F(SceneToolActionsTest, HideSelectedHidesThePresentSelectionAndResetToolsForgetsTheSteps) {
  tools_->HideSelected();
  EXPECT_TRUE(states_.empty()) << "nothing selected, nothing to hide";

  auto mandible = Structure("Mandible");
  auto nasal = Structure("Nasal bone");
  Scene().Selection().Selection()->SetSelection({mandible, nasal});
  tools_->HideSelected();
  EXPECT_FALSE(mandible->ActiveSelf());
  EXPECT_FALSE(nasal->ActiveSelf());
  ASSERT_EQ(states_.size(), 1u);
  // Linked visibility becomes active at the second recorded step: hiding two structures in one
  // press counts as one step, hiding Cranium afterwards makes two.
  EXPECT_FALSE(Last().LinkedVisibilityActive) << "one step recorded";

  Select("Cranium");
  tools_->HideSelected();
  EXPECT_FALSE(Structure("Cranium")->ActiveSelf());
  EXPECT_TRUE(Last().LinkedVisibilityActive) << "two steps recorded";

  tools_->ResetTools();
  EXPECT_FALSE(Last().LinkedVisibilityActive);
  EXPECT_EQ(Scene().Visibility().LinkedVisibility()->Count(), 0);
  EXPECT_EQ(toolsChanged_, 1);
  // Cranium is hidden but still the selection, so the reset is reported under its name.
  EXPECT_EQ(analytics_->tools.back(), "tool_reset:Cranium");
}

TEST_F(SceneToolActionsTest, ResetToolsEndsTheIsolationAndTheColourCodingOfTheForgottenSteps) {
  Select("Mandible");
  tools_->ToggleIsolation();
  tools_->ToggleColorCoding();
  ASSERT_TRUE(Last().Isolated);
  ASSERT_TRUE(Last().ColourCodingOn);
  int stepStates = 0;
  // Subscribed after both tools are on, so the count covers nothing but the reset.
  auto counted = Scene().Regions().Navigator()->StepStateChanged().Subscribe([&](bool, bool) { ++stepStates; });

  tools_->ResetTools();
  EXPECT_FALSE(Last().Isolated);
  EXPECT_FALSE(Last().ColourCodingOn);
  EXPECT_FALSE(Scene().Visibility().History()->IsIsolated());
  EXPECT_FALSE(Scene().Visibility().ColourCoding()->IsEnabled());
  EXPECT_EQ(stepStates, 1) << "the region steps are refreshed";
  EXPECT_EQ(toolsChanged_, 1);
}

TEST_F(SceneToolActionsTest, ColourCodingStartsFromTheSelectionAndItsNoticeComesOnlyOnTheFirstUseEver) {
  auto mandible = Select("Mandible");
  // Read after selecting, so these are the highlighted materials. Switching colour coding off must
  // bring back the highlight, not the plain look.
  auto highlighted = MaterialsOf(mandible);
  ASSERT_TRUE(Settings().GetRenderToggle());

  tools_->ToggleColorCoding();
  EXPECT_EQ(notices_, 1);
  EXPECT_TRUE(Last().ColourCodingOn);
  EXPECT_NE(MaterialsOf(mandible), highlighted) << "the selected structure's group is coloured";

  tools_->ToggleColorCoding();
  EXPECT_FALSE(Last().ColourCodingOn);
  EXPECT_EQ(MaterialsOf(mandible), highlighted);
  // The second press switches the coding off and gives no notice, so the count stays at one.
  EXPECT_EQ(notices_, 1);

  // The flag was saved: settings read afresh (as after a restart) keep it.
  Frames(1);
  // A new service over a new store shares no memory with the fixture's settings, so the flag can
  // come only from what was saved.
  auto reread = std::make_shared<SettingsService>(std::make_shared<SettingsStore>());
  auto load = reread->LoadSettingsAsync();
  ASSERT_TRUE(Until([&] { return load.IsCompleted(); }));
  EXPECT_TRUE(ViewerSettingFlags::ColourCodingHintShown(*reread));
}

TEST_F(SceneToolActionsTest, TurningMultiSelectOffClearsTheMultiSelection) {
  tools_->ToggleMultiSelect();
  EXPECT_TRUE(Last().MultiSelectOn);
  EXPECT_TRUE(Settings().GetMultiSelectMode());
  Select("Mandible");
  Select("Cranium");
  // Both structures must be in the set first, otherwise the empty set below would prove nothing.
  ASSERT_EQ(Scene().Selection().SelectedSet()->Items().size(), 2u);

  tools_->ToggleMultiSelect();
  EXPECT_FALSE(Last().MultiSelectOn);
  EXPECT_FALSE(Last().HasSelection);
  EXPECT_TRUE(Scene().Selection().SelectedSet()->Items().empty());
}

TEST_F(SceneToolActionsTest, ThePickTrackerModeTogglesAndItsHidesArePublished) {
  tools_->TogglePickTrackerMode();
  EXPECT_TRUE(Last().PickTrackerOn);
  auto published = states_.size();
  // The hide goes straight to the visibility service. The additional state shows that the tools
  // listen to it and publish without a press of their own.
  ASSERT_TRUE(Scene().Visibility().RecentPick()->TryHidePicked(Structure("Mandible")));
  EXPECT_EQ(states_.size(), published + 1);

  tools_->TogglePickTrackerMode();
  EXPECT_FALSE(Last().PickTrackerOn);
  EXPECT_FALSE(Scene().Visibility().RecentPick()->IsEnabled());
}

TEST_F(SceneToolActionsTest, PinsToggleFromTheSharedFlagAndComeBackOnTheSelectedPin) {
  const auto& infoState = Scene().Annotations().InfoState();
  int focused = 0;
  auto counted = infoState->PinFocused().Subscribe([&](const std::shared_ptr<engine::GameObject>&) { ++focused; });
  auto mandible = Structure("Mandible");
  auto pin = engine::GameObject::Create("Condyle");
  // The tag is what makes this plain object count as a pin; its parent is the structure it sits
  // on.
  pin->SetTag(std::string(MarkerTag::kTag));
  pin->transform().SetParent(&mandible->transform(), false);
  Scene().Selection().Selection()->AddToSelection(pin);
  // Selecting the pin focuses it once, which sets the base for the count of two further down.
  ASSERT_EQ(focused, 1);

  tools_->TogglePinsOfSelected();
  EXPECT_FALSE(Last().PinsShown);
  EXPECT_FALSE(infoState->PinsShown());
  tools_->TogglePinsOfSelected();
  EXPECT_TRUE(Last().PinsShown);
  EXPECT_EQ(focused, 2) << "shown again on the selected pin";
  EXPECT_EQ(analytics_->tools, (std::vector<std::string>{"tool_pins:Condyle", "tool_pins:Condyle"}));

  // Someone else hides the pins: the refresh publishes it and the next press shows them.
  infoState->SetPinsShown(false);
  tools_->RefreshPinsFlag();
  EXPECT_FALSE(Last().PinsShown);
  // The press flips the shared flag, which is false by now, so it ends up true.
  tools_->TogglePinsOfSelected();
  EXPECT_TRUE(infoState->PinsShown());
}

// Reset view goes back to the view the viewer opened with (the start pose
// framed round the whole model), also after gestures and with a selection.
TEST_F(SceneToolActionsTest, ResetCameraReturnsTheStartViewAndLogsTheCameraPose) {
  auto& camera = *Scene().Camera().Camera();
  camera.ResetCameraView();
  // Builds the reference in the order of the start: first the start pose, then the framing of the
  // whole model from that pose.
  Scene().Focus().Focus()->FocusWholeModel();
  const auto startPosition = camera.TargetPosition();
  const auto startRotation = camera.TargetRotation();
  Select("Mandible");
  Scene().Focus().Focus()->FocusSelection();
  // Makes sure the camera has really moved away, or the test would pass even if the reset did
  // nothing.
  ASSERT_GT(engine::Vector3::Distance(camera.TargetPosition(), startPosition), 0.01f);
  tools_->ResetCamera();
  EXPECT_LT(engine::Vector3::Distance(camera.TargetPosition(), startPosition), 1e-4f);
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped. A value above 0.9999 means the two differ by less than about 1.6 degrees.
  EXPECT_GT(std::fabs(engine::Quaternion::Dot(camera.TargetRotation(), startRotation)), 0.9999f);
  const auto selected = Scene().Selection().SelectedSet()->Items();
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(selected.front()->GetName(), "Mandible") << "the selection stays";
  EXPECT_EQ(analytics_->tools, std::vector<std::string>{"tool_reset_camera:Mandible"});
  auto infos = log_->At(LevelWords::Info);
  // Checked with a fatal assertion, because taking the last element of an empty list is undefined.
  ASSERT_FALSE(infos.empty());
  const auto& line = infos.back().message;
  EXPECT_NE(line.find("reset camera"), std::string::npos) << line;
  EXPECT_NE(line.find("content bone_head"), std::string::npos) << line;
  EXPECT_NE(line.find("selected Mandible"), std::string::npos) << line;
  EXPECT_NE(line.find("pivot ("), std::string::npos) << line;
}

}  // namespace
}  // namespace velmora
