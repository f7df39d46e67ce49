/*
 * Plays the three-step tutorial of rotate, pan and zoom by raising input frames, and checks the
 * step, counter, percentage, finish button and navigation. Frames reach the flow through the input
 * source bound in the fixture; the current step adds up the size of its own gesture, and reaching
 * the target moves on to the next step. The overlay flag is set while the tutorial is on top and
 * cleared when it is covered or left. The last part swaps the raised frames for the real input
 * manager under simulated mouse input.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/InputSimulator.h"
#include "settings_tools/support/ToolScreensTest.h"
#include "settings_tools/tutorial/GestureStep.h"
#include "settings_tools/tutorial/TutorialFlow.h"
#include "settings_tools/tutorial/TutorialView.h"
#include "viewer/OverlayModeFlag.h"
#include "viewer/input/InputManager.h"

namespace velmora::testing {
namespace {

using Tutorial = velmora::TutorialView;

// Stands in for the main viewer, under its view name.
class MainViewerView : public ScreenView {};
using MainViewerPresenter = PresenterOf<MainViewerView>;
using Flow = velmora::TutorialFlow;
using Names = Tutorial::Names;

class TutorialFlowTest : public ToolScreensTest {
 protected:
  // Registered by name here, before a test opens the tutorial, because finishing with nothing
  // below it navigates to this screen.
  TutorialFlowTest() {
    // Something to open when there is nothing to go back to.
    layouts_->layouts["MainViewerView"] = std::string(kTestLayout);
    registry_->Add(ScreenRegistration::RegisterScreenPair<MainViewerView, MainViewerPresenter>("MainViewerView"));
  }
  void Open(ScreenArgs args = {}) {
    tutorial_ = OpenScreen<Tutorial, Flow>("TutorialView", std::move(args));
    view_ = tutorial_;
    ASSERT_TRUE(tutorial_);
  }
  // Searches the whole history and not only its top, so the tutorial is found even when another
  // screen covers it. The first match wins, and a history without one throws.
  Flow& Presenter() {
    for (auto& entry : History().History()) {
      if (auto* flow = dynamic_cast<Flow*>(entry.record.presenter.get())) return *flow;
    }
    throw std::logic_error("no tutorial");
  }
  // The cast is unchecked, so call this only while a gesture step is current.
  float Total() { return static_cast<const GestureStep*>(Presenter().CurrentStep())->Total(); }
  std::string Percent() { return TextOf(Names::ProgressText); }
  float FillPercent() { return Element(Names::ProgressFill)->InlineStyleValues().width.value().value; }

  std::shared_ptr<Tutorial> tutorial_;
};

TEST_F(TutorialFlowTest, EachStepFillsWithItsGestureAndTheNextStartsInTheFrameThatCompletedIt) {
  Open();
  EXPECT_TRUE(OverlayModeFlag::Value()) << "the tutorial owns the viewer";
  EXPECT_EQ(Presenter().StepIndex(), 0);
  EXPECT_EQ(TextOf(Names::Counter), "1 / 3");
  EXPECT_EQ(TextOf(Names::Title), "tutorial.rotate.title") << "a key without text shows as the key";
  EXPECT_EQ(TextOf(Names::Body), "tutorial.rotate.body");
  EXPECT_FALSE(Shown(Names::Finish));

  frames_->Pan(100, 0);  // another gesture adds nothing to this step
  frames_->Orbit(0, 0);  // nor does a still frame
  EXPECT_EQ(Total(), 0.0f);
  // The target is 500, and the excess of 100 is not carried over: the next step starts at 0.
  frames_->Orbit(360, 480);  // length 600
  EXPECT_EQ(Presenter().StepIndex(), 1) << "complete in one frame";
  EXPECT_EQ(Percent(), "0%") << "the pan step starts at 0 %";
  EXPECT_EQ(FillPercent(), 0.0f);
  EXPECT_EQ(TextOf(Names::Counter), "2 / 3");

  frames_->Pan(15, 20);    // 2 x 25 = 50
  // Lengths add up whatever the direction, 25 + 24.9 = 49.9, so moving back does not undo
  // progress.
  frames_->Pan(0, -24.9f);  // 2 x 24.9: a length of 49.9 is 99.8 %
  EXPECT_EQ(Presenter().StepIndex(), 1);
  EXPECT_EQ(Percent(), "100%") << "99.8 rounds to 100";
  EXPECT_NEAR(FillPercent(), 99.8f, 0.01f);
  // Adds 2 x 0.5 = 1 to 99.8, which passes 100; the rounded text alone did not complete the step.
  frames_->Pan(0.5f, 0);
  EXPECT_EQ(Presenter().StepIndex(), 2);

  // One unit of zoom is worth 10, so 3 gives 30, the next 2.5 brings 55 and the last 4.5 exactly
  // 100.
  frames_->Zoom(-3);
  EXPECT_EQ(Percent(), "30%") << "a zoom out counts like a zoom in";
  frames_->Zoom(2.5f);  // 55 %: rounds half to even
  EXPECT_EQ(Percent(), "55%");
  // Click raises the button's event even though the button is hidden, so the flow itself has to
  // refuse.
  Click(Names::Finish);
  EXPECT_FALSE(Presenter().IsFinished()) << "finish does nothing before the last step ends";
  frames_->Zoom(4.5f);
  EXPECT_TRUE(Presenter().IsFinished());
  EXPECT_TRUE(Root()->ClassListContains(Tutorial::FinishedClass));
  EXPECT_TRUE(Shown(Names::Finish));
  EXPECT_FALSE(Shown(Names::ProgressTrack));
  EXPECT_EQ(TextOf(Names::Body), std::string(Tutorial::Texts::ClosingBodyFallback));
  frames_->Orbit(900, 0);  // input is ignored once finished
  EXPECT_TRUE(Presenter().IsFinished());

  // Nothing to go back to: the main viewer opens with the argument true.
  Click(Names::Finish);
  Frames(2);
  for (const auto& line : log_->Errors()) ADD_FAILURE() << line.message;
  const auto& top = History().History().back();
  EXPECT_EQ(top.record.registration->Name(), "MainViewerView");
  ASSERT_EQ(top.args.Size(), 1u);
  EXPECT_EQ(top.args.Get<bool>(0), true);
  EXPECT_FALSE(OverlayModeFlag::Value()) << "covered: the flag is cleared";
  EXPECT_EQ(frames_->ready.Count(), 0u) << "no input is taken while covered";
}

TEST_F(TutorialFlowTest, GoingBackToACoveredTutorialResumesItsStepAndAFreshOpenRestarts) {
  // Puts a screen below the tutorial for Skip to return to; it is the single entry left
  // afterwards.
  Navigation().Open<TestView>();
  Frames(2);
  Open();
  frames_->Orbit(600, 0);
  frames_->Pan(20, 0);  // 40 of 100
  Navigation().Open<TestView>();
  Frames(2);
  EXPECT_FALSE(OverlayModeFlag::Value());
  Navigation().NavigateBack();
  Frames(2);
  EXPECT_TRUE(OverlayModeFlag::Value());
  EXPECT_EQ(Presenter().StepIndex(), 1) << "the pan step again";
  EXPECT_FLOAT_EQ(Total(), 40.0f) << "with its total";
  EXPECT_EQ(TextOf(Names::Counter), "2 / 3");
  frames_->Pan(30, 0);
  EXPECT_EQ(Presenter().StepIndex(), 2) << "60 more complete it";

  // Skip leaves at any time, back to the screen below.
  Click(Names::Skip);
  Frames(2);
  EXPECT_EQ(History().History().size(), 1u);
  EXPECT_FALSE(OverlayModeFlag::Value());

  // Skip took the old tutorial out of the history, so Presenter finds the new one.
  Open();
  EXPECT_EQ(Presenter().StepIndex(), 0) << "opened afresh: the rotate step";
  EXPECT_EQ(Total(), 0.0f);
}

TEST_F(TutorialFlowTest, AHandheldShowsTheTouchTextsAndTheCounterIsOutOfThree) {
  // Set before Open so that the first step already shows its touch text. The override is static,
  // so the end of the test clears it for the tests that follow.
  engine::Application::SetMobilePlatformOverride(true);
  localization_->texts["en"]["tutorial.counter"] = "Step {0} of {1}";
  localization_->texts["en"]["tutorial.rotate.body_touch"] = "Drag with one finger.";
  Open();
  EXPECT_EQ(TextOf(Names::Body), "Drag with one finger.");
  EXPECT_EQ(TextOf(Names::Counter), "Step 1 of 3");
  // Index 7 is held to the last of the three steps. The zoom body has no touch text here, so its
  // key is shown.
  tutorial_->SetTutorialStep(7);
  EXPECT_EQ(TextOf(Names::Counter), "Step 3 of 3") << "an index past the table shows the last step";
  EXPECT_EQ(TextOf(Names::Body), "tutorial.zoom.body_touch");
  engine::Application::SetMobilePlatformOverride(std::nullopt);
}

TEST(GestureStepTest, AStepIsCompleteExactlyAtItsTarget) {
  struct Case {
    GestureStep::Kind kind;
    InputFrame frame;
    int framesBelow;  // frames that stay below the target; the next reaches it
  };
  // Targets are 500 for rotate and 100 for pan and zoom. The sums land exactly on them: 4 x 125 =
  // 500, 5 x 20 = 100 with (6, 8) of length 10 counted twice, and 4 x 25 = 100. A step that
  // completed only beyond its target would fail here.
  const Case cases[] = {
      {GestureStep::Kind::Rotate, InputFrame({300, 400}, {}, 0, false, {}), 0},  // 500 in one
      {GestureStep::Kind::Rotate, InputFrame({0, 125}, {}, 0, false, {}), 3},
      {GestureStep::Kind::Pan, InputFrame({}, {6, 8}, 0, false, {}), 4},          // 20 a frame
      {GestureStep::Kind::Zoom, InputFrame({}, {}, -2.5f, false, {}), 3},        // 25 a frame
  };
  for (const auto& c : cases) {
    GestureStep step(c.kind, nullptr);
    step.Enter();
    for (int i = 0; i < c.framesBelow; ++i) {
      step.HandleInput(c.frame);
      EXPECT_FALSE(step.IsComplete()) << static_cast<int>(c.kind) << " frame " << i;
    }
    step.HandleInput(c.frame);
    EXPECT_TRUE(step.IsComplete()) << static_cast<int>(c.kind);
    EXPECT_EQ(step.Total(), GestureStep::Target(c.kind));
    step.Enter();
    EXPECT_EQ(step.Total(), 0.0f) << "entering again starts from 0";
  }
}

// The viewer's own input on the simulated clock: a left-button drag over the
// 3D view turns the model and fills the rotate step.
class TutorialInputTest : public TutorialFlowTest {
 protected:
  TutorialInputTest() {
    auto object = engine::GameObject::Create("Input");
    // Inactive until Construct has run, so the component does not become active without its
    // settings.
    object->SetActive(false);
    input_ = object->AddComponent<InputManager>();
    input_->Construct(std::make_shared<ViewerInputSettings>(), nullptr);
    object->SetActive(true);
    // The source is read when a tutorial is built, so it has to be replaced before Open.
    inputSource_ = input_;
  }
  std::shared_ptr<InputManager> input_;
};

TEST_F(TutorialInputTest, ADragOverTheModelCompletesTheRotateStep) {
  Open();
  const engine::Vector2 start(300, 700);  // above the tutorial's card
  engine::InputSimulator::MoveMouse(start);
  Frames(1);
  engine::InputSimulator::PressMouse(0, start);
  Frames(1);
  int moves = 0;
  // The limit of 60 keeps a drag that never counts from looping forever.
  while (Presenter().StepIndex() == 0 && moves < 60) {
    // Back and forth by 50 px a frame.
    engine::InputSimulator::MoveMouse(start + engine::Vector2((++moves % 2) * 50.0f, 0));
    Frames(1);
  }
  engine::InputSimulator::ReleaseMouse(0);
  Frames(1);
  EXPECT_EQ(Presenter().StepIndex(), 1) << "after " << moves << " frames of dragging";
  EXPECT_GT(moves, 1) << "one small move is not enough";
}

}  // namespace
}  // namespace velmora::testing
