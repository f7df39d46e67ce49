/*
 * Drives the region step panel through real content loads and checks which steps it offers, when
 * it shows itself and what it reports to analytics. The fixture loads the head's bones, subscribes
 * to the panel's three events and stores what they carry, so a test compares the latest entry or
 * the number of entries. Steps that should succeed go through Step, which waits for the load.
 * Refused steps are called on the interface and given a few frames in which nothing may change.
 */
#include "main_viewer/RegionStepPanelPresenter.h"

#include <gtest/gtest.h>

#include "main_viewer/support/InstalledViewerTest.h"

namespace velmora {
namespace {

// The step panel over the installed region navigator; a handheld device
// loads every step in place, so the steps really change the content.
class RegionStepPanelTest : public testing::InstalledViewerTest {
 protected:
  RegionStepPanelTest() {
    device_->handheld = true;
    loaded_ = Load("bone_head");
    panel_ = container_.Resolve<IRegionStepPanel>();
    // The event passes the onward step first and the step back second, so a stored pair of true
    // and false means onward only.
    panel_->ButtonStatesChanged().Add([this](bool stepB, bool stepA) { buttons_.emplace_back(stepB, stepA); });
    panel_->PanelVisibilityChanged().Add([this](bool shown) { shown_.push_back(shown); });
    panel_->StateUpdated().Add([this] { ++updates_; });
  }
  // A fatal assertion returns from its function and cannot be used in a constructor, so the load's
  // result is kept and checked here, before the test body runs.
  void SetUp() override { ASSERT_TRUE(loaded_); }

  // Runs a step to its end; whether it led to the expected content.
  bool Step(bool onward, const std::string& expected) {
    // The interface's StepA and StepB give nothing to wait on; the presenter's async forms return
    // a task that can be polled to its end.
    auto presenter = std::dynamic_pointer_cast<RegionStepPanelPresenter>(panel_);
    auto step = onward ? presenter->StepBAsync() : presenter->StepAAsync();
    return Until([&] { return step.IsCompleted(); }) && ContentId() == expected;
  }
  std::pair<bool, bool> Buttons() const { return buttons_.back(); }

  bool loaded_ = false;
  std::shared_ptr<IRegionStepPanel> panel_;
  std::vector<std::pair<bool, bool>> buttons_;
  std::vector<bool> shown_;
  int updates_ = 0;
};

TEST_F(RegionStepPanelTest, SteppingOnwardAndBackEnablesTheButtonsAtEachEnd) {
  panel_->Refresh();
  EXPECT_EQ(buttons_.size(), 1u) << "one update for a refresh";
  EXPECT_EQ(Buttons(), std::make_pair(true, false)) << "the first step: onward only";
  EXPECT_EQ(shown_, std::vector<bool>{true});
  EXPECT_EQ(updates_, 1);

  ASSERT_TRUE(Step(true, "bone_ligament_head"));
  EXPECT_EQ(Buttons(), std::make_pair(true, true));

  ASSERT_TRUE(Step(false, "bone_head"));
  EXPECT_EQ(Buttons(), std::make_pair(true, false));
  EXPECT_EQ(analytics_->tools, (std::vector<std::string>{"region_step_next:none", "region_step_previous:none"}));

  // Back from the first step is refused before anything is reported.
  panel_->StepA();
  Frames(5);
  EXPECT_EQ(ContentId(), "bone_head");
  EXPECT_EQ(analytics_->tools.size(), 2u);
}

TEST_F(RegionStepPanelTest, TheDefaultContentHasNoStepBackEvenWhenTheNavigatorAllowsOne) {
  ASSERT_TRUE(Step(true, "bone_ligament_head"));
  ASSERT_TRUE(Scene().Regions().Navigator()->CanGoPrevious());
  // Writes the id without loading anything, so the navigator still stands on the second step and
  // would allow going back. The panel has to refuse by the content id.
  Scene().Model().KeyState()->SetContentId("Overview_Body");
  panel_->UpdateState();
  EXPECT_FALSE(Buttons().second);
  EXPECT_EQ(shown_.back(), true);

  panel_->StepA();
  Frames(5);
  EXPECT_EQ(ContentId(), "Overview_Body");
  EXPECT_EQ(analytics_->tools, std::vector<std::string>{"region_step_next:none"});
}

TEST_F(RegionStepPanelTest, ContentOpenedFromAStructureHidesThePanelAndDisablesBothSteps) {
  auto keyState = Scene().Model().KeyState();
  keyState->SetPreviousContentId(std::string("bone_head"));
  // Both ids are set directly and the content stays loaded; the navigator still offers a step,
  // which the panel must override.
  keyState->SetContentId("muscle_system_head");
  ASSERT_TRUE(Scene().Regions().Navigator()->CanGoNext()) << "the navigator's way back";
  panel_->UpdateState();
  EXPECT_EQ(shown_.back(), false);
  EXPECT_EQ(Buttons(), std::make_pair(false, false));
  EXPECT_EQ(updates_, 1);

  panel_->StepB();
  Frames(5);
  EXPECT_EQ(ContentId(), "muscle_system_head");
  EXPECT_TRUE(analytics_->tools.empty());
}

TEST_F(RegionStepPanelTest, AStepDuringAnIsolationIsolatesTheSelectionAgainInTheNewContent) {
  auto mandible = Structure("Mandible");
  Scene().Selection().Selection()->Select(mandible);
  Scene().Visibility().History()->Isolate({mandible});
  // Taken after the isolation, so the one extra step expected below can come only from isolating
  // again after the load.
  int steps = Scene().Visibility().LinkedVisibility()->Count();

  ASSERT_TRUE(Step(true, "bone_ligament_head"));
  EXPECT_TRUE(Scene().Visibility().History()->IsIsolated());
  EXPECT_EQ(Scene().Visibility().LinkedVisibility()->Count(), steps + 1) << "isolated once more";
  EXPECT_EQ(analytics_->tools, std::vector<std::string>{"region_step_next:Mandible"});
}

}  // namespace
}  // namespace velmora
