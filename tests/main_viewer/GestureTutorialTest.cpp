/*
 * Feeds hand-made input frames to a gesture tutorial and checks its three steps: orbit, pan, then
 * zoom. The fixture opens the view first, then builds the tutorial over it, a frame source and the
 * test texts. A gesture helper raises the source's event, the tutorial counts it at once, and the
 * test reads step, progress and labels straight after, with no engine frame between. Start
 * subscribes to the event; reaching the last threshold or calling End unsubscribes.
 */
#include <gtest/gtest.h>

#include "main_viewer/GestureTutorial.h"
#include "main_viewer/support/ViewerViewTest.h"
#include "viewer/OverlayModeFlag.h"

namespace velmora::testing {
namespace {

// Each helper fills one gesture and leaves the others at zero, so a step that counts a foreign
// gesture shows up.
class FrameSource final : public IInputFrameSource {
 public:
  engine::Event<InputFrame>& InputFrameReady() override { return ready; }
  void Orbit(float x, float y) { ready.Invoke(InputFrame({x, y}, {}, 0, false, {})); }
  void Pan(float x, float y) { ready.Invoke(InputFrame({}, {x, y}, 0, false, {})); }
  void Zoom(float z) { ready.Invoke(InputFrame({}, {}, z, false, {})); }
  engine::Event<InputFrame> ready;
};

class GestureTutorialTest : public ViewerShellTest {
 protected:
  GestureTutorialTest() {
    OpenViewOnly();
    tutorial_ = std::make_unique<GestureTutorial>(view_, input_, ViewerTexts(localization_));
  }
  std::string Percent() { return TextOf(MainViewerView::Names::GesturePercent); }

  std::shared_ptr<FrameSource> input_ = std::make_shared<FrameSource>();
  // Declared after input_, so it is destroyed first, while the frame source still exists.
  std::unique_ptr<GestureTutorial> tutorial_;
};

TEST_F(GestureTutorialTest, EachStepCountsOnlyItsOwnGestureUpToItsThreshold) {
  tutorial_->Start();
  EXPECT_TRUE(OverlayModeFlag::Value());
  EXPECT_TRUE(view_->IsOverlayMode());
  EXPECT_TRUE(Displayed(MainViewerView::Names::GestureOverlay));
  EXPECT_FALSE(Displayed(MainViewerView::Names::Search)) << "the overlay owns the screen";
  EXPECT_EQ(tutorial_->Step(), 0);
  EXPECT_EQ(TextOf(MainViewerView::Names::GestureCounter), "Step 1 of 3");
  EXPECT_EQ(TextOf(MainViewerView::Names::GestureTitle), "Step 1") << "the fallback title";

  input_->Pan(300, 0);
  input_->Zoom(40);
  EXPECT_EQ(tutorial_->Progress(), 0.0f) << "only orbiting counts while rotating";
  // The length of the move counts, not the sum of its axes.
  input_->Orbit(300, 400);  // 500 in one frame
  EXPECT_EQ(tutorial_->Step(), 1);
  EXPECT_EQ(tutorial_->Progress(), 0.0f);
  EXPECT_EQ(Percent(), "0 %") << "the bar starts again for the pan step";

  input_->Orbit(600, 0);
  EXPECT_EQ(tutorial_->Progress(), 0.0f);
  // The length is 10 and panning counts double, so this gives 20 of the 100 needed.
  input_->Pan(6, 8);  // 2 x 10
  EXPECT_FLOAT_EQ(tutorial_->Progress(), 20.0f);
  EXPECT_EQ(Percent(), "20 %");
  input_->Pan(0, 40);  // 80 more: 100
  EXPECT_EQ(tutorial_->Step(), 2);

  // Each of these two adds 40; with the sign kept they would cancel out.
  input_->Zoom(-4);  // 10 x |-4|
  input_->Zoom(4);
  EXPECT_FLOAT_EQ(tutorial_->Progress(), 80.0f) << "in and out both count";
  // 2 x 10 brings 80 to exactly 100, which is enough to finish.
  input_->ready.Invoke(InputFrame({}, {}, 2, false, {}));
  EXPECT_TRUE(tutorial_->Finished());
  EXPECT_EQ(tutorial_->Step(), 3);
  EXPECT_TRUE(Displayed(MainViewerView::Names::GestureDone));
  EXPECT_FALSE(Displayed(MainViewerView::Names::GestureStep));
  EXPECT_EQ(input_->ready.Count(), 0u) << "no frames are counted after completion";

  tutorial_->Finish();
  EXPECT_FALSE(tutorial_->Active());
  EXPECT_FALSE(OverlayModeFlag::Value());
  EXPECT_FALSE(view_->IsOverlayMode());
  EXPECT_FALSE(Displayed(MainViewerView::Names::GestureOverlay));
  EXPECT_TRUE(Displayed(MainViewerView::Names::Search));
}

TEST_F(GestureTutorialTest, ALanguageChangeShowsTheCurrentStepAgainInTheNewLanguage) {
  localization_->texts["en"]["viewer.tutorial.rotate.title"] = "Turn the model";
  localization_->texts["ru"]["viewer.tutorial.pan.title"] = "Сдвиньте модель";
  // {0} takes the step counted from one, so index 1 reads as 2.
  localization_->texts["ru"]["viewer.tutorial.counter"] = "Шаг {0} из {1}";
  tutorial_->Start();
  input_->Orbit(300, 400);
  input_->Pan(6, 8);
  ASSERT_EQ(tutorial_->Step(), 1);
  localization_->SetLanguage("ru");
  tutorial_->RefreshTexts();
  EXPECT_EQ(TextOf(MainViewerView::Names::GestureTitle), "Сдвиньте модель");
  EXPECT_EQ(TextOf(MainViewerView::Names::GestureCounter), "Шаг 2 из 3");
  EXPECT_EQ(Percent(), "20 %") << "the progress stays";
  EXPECT_EQ(tutorial_->Step(), 1);
}

TEST_F(GestureTutorialTest, StartWhileRunningKeepsTheStepAndDoneWaitsForTheEnd) {
  localization_->texts["en"]["viewer.tutorial.rotate.title"] = "Rotate";
  tutorial_->Start();
  EXPECT_EQ(TextOf(MainViewerView::Names::GestureTitle), "Rotate");
  input_->Orbit(100, 0);
  tutorial_->Start();
  EXPECT_EQ(tutorial_->Step(), 0);
  EXPECT_FLOAT_EQ(tutorial_->Progress(), 100.0f);
  EXPECT_EQ(input_->ready.Count(), 1u) << "never subscribed twice";
  tutorial_->Finish();
  EXPECT_TRUE(tutorial_->Active()) << "done does nothing before the last step";

  // With the 100 kept from before, this passes 500; the pan then leaves the second step at 60 of
  // 100.
  input_->Orbit(500, 0);
  input_->Pan(30, 0);
  // Unlike Finish, End works in the middle of a step and drops the progress.
  tutorial_->End();
  EXPECT_EQ(tutorial_->Step(), -1);
  EXPECT_EQ(input_->ready.Count(), 0u);
  tutorial_->Start();
  EXPECT_EQ(tutorial_->Step(), 0);
  EXPECT_EQ(tutorial_->Progress(), 0.0f);
}

TEST_F(GestureTutorialTest, StartingShowsAHiddenViewFirst) {
  view_->HideScreenView();
  Frames(20);
  // Without this check the test could pass on a view that was still active.
  ASSERT_FALSE(view_->GetGameObject()->ActiveInHierarchy());
  tutorial_->Start();
  EXPECT_TRUE(view_->GetGameObject()->ActiveInHierarchy());
  EXPECT_TRUE(view_->IsOverlayMode());
}

}  // namespace
}  // namespace velmora::testing
