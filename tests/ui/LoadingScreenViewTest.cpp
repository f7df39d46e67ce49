/*
 * Tests the loading screen's progress bar, step dots, rotating tips and intro animation. Most
 * tests drive a view built by the screen factory directly and read the result from the named
 * elements of its document; the last one opens the screen through the navigation service instead.
 * Progress only moves forward below 0.85, and a stalled value creeps on by itself, so the order
 * and timing of the reports matter in each test.
 */
#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "engine/ui/VisualElement.h"
#include "ui/ShellTest.h"
#include "ui/loading/ILoadingTips.h"
#include "ui/loading/LoadingScreenView.h"

namespace velmora::testing {
namespace {

class LoadingScreenViewTest : public ShellTest {
 protected:
  // The factory builds the whole record, with game object and view, from the registration. The
  // record is kept as a member because the tests switch its game object on and off.
  LoadingScreenViewTest() {
    record_ = container_.Resolve<IScreenFactory>()->Create(registry_->Find<LoadingScreenView>());
    view_ = std::static_pointer_cast<LoadingScreenView>(record_.view);
  }
  // Looked up on each call rather than stored, so the helpers always read the view's current
  // document.
  std::shared_ptr<engine::ui::VisualElement> Root() { return view_->DocumentRoot(); }
  float BarPercent() { return Root()->Q("loading-bar-fill")->InlineStyleValues().width.value().value; }
  // Goes through all dots instead of stopping at the first, so a second lit dot fails the test.
  // Returns -1 when none is lit.
  int ActiveDot() {
    int active = -1;
    for (int i = 0; i < LoadingScreenView::StepCount; ++i) {
      if (Root()->Q("loading-step-" + std::to_string(i))->ClassListContains(LoadingScreenView::ActiveDotClass)) {
        EXPECT_EQ(active, -1) << "one dot at a time";
        active = i;
      }
    }
    return active;
  }
  std::string Tip() { return Root()->Q<engine::ui::Label>("loading-tip")->Text(); }

  ScreenRecord record_;
  std::shared_ptr<LoadingScreenView> view_;
};

TEST_F(LoadingScreenViewTest, ProgressDoesNotStepBackBelowTheThresholdAndLightsItsDot) {
  view_->ShowLoadingScreen();
  EXPECT_FLOAT_EQ(view_->Progress(), 0.0f);
  EXPECT_EQ(ActiveDot(), 0);
  view_->SetLoadingProgress(0.5f);
  // Below 0.85 a lower report is ignored, so 0.5 stays. After 0.9 the same 0.3 is accepted.
  view_->SetLoadingProgress(0.3f);
  EXPECT_FLOAT_EQ(view_->Progress(), 0.5f);
  EXPECT_FLOAT_EQ(BarPercent(), 50.0f);
  view_->SetLoadingProgress(0.9f);
  view_->SetLoadingProgress(0.3f);
  EXPECT_FLOAT_EQ(view_->Progress(), 0.3f) << "at 0.85 and above any report is taken";
  view_->SetLoadingProgress(1.7f);
  EXPECT_FLOAT_EQ(view_->Progress(), 1.0f);
  // Taken although it is lower, because the progress stands at 1.0; it is then clamped to 0.
  view_->SetLoadingProgress(-1.0f);
  EXPECT_FLOAT_EQ(view_->Progress(), 0.0f);

  view_->ResetProgress();
  // The values must rise, since a lower one would be ignored below 0.85. A border belongs to the
  // step it starts: 0.1 lights dot 1 and 0.3 dot 2, while 0.29 is still dot 1. The last dot covers
  // 0.8 up to 1.0.
  const std::pair<float, int> steps[] = {{0.05f, 0}, {0.1f, 1}, {0.29f, 1}, {0.3f, 2}, {0.8f, 4}, {1.0f, 4}};
  for (auto [progress, dot] : steps) {
    view_->SetLoadingProgress(progress);
    EXPECT_EQ(ActiveDot(), dot) << progress;
    EXPECT_EQ(view_->CurrentStep(), dot) << progress;
  }
  view_->ClearSteps();
  EXPECT_EQ(ActiveDot(), -1);
  view_->SetStatusText("Unpacking");
  EXPECT_EQ(Root()->Q<engine::ui::Label>("loading-status")->Text(), "Unpacking");
}

TEST_F(LoadingScreenViewTest, AStalledProgressCreepsUntilTheNextReport) {
  view_->ShowLoadingScreen();
  view_->SetLoadingProgress(0.4f);
  Seconds(3.0);
  EXPECT_FALSE(view_->IsCreeping()) << "the watcher needs 3 s without a change";
  Seconds(0.6);
  ASSERT_TRUE(view_->IsCreeping());
  // Creeping may already have moved the bar during the last 0.6 s, so the size limits below are
  // measured from the reported 0.4 and not from this value.
  float started = view_->Progress();
  Seconds(1.0);
  float crept = view_->Progress();
  EXPECT_GT(crept, started);
  // 5 to 21 steps of 0.8/1920 to 1.2/1920 in a second.
  EXPECT_GT(crept - 0.4f, 4 * 0.8f / 1920.0f);
  // Together the limits put the crept value between about 0.4017 and 0.4138.
  EXPECT_LT(crept - 0.4f, 22 * 1.2f / 1920.0f);

  // Just above the old report but below the lowest crept value, 0.4017, so it stops the creeping
  // without moving the bar.
  view_->SetLoadingProgress(0.4001f);
  EXPECT_FALSE(view_->IsCreeping()) << "a real report stops the creeping";
  EXPECT_FLOAT_EQ(view_->Progress(), crept) << "a lower report below 0.85 keeps the crept value";
  // Shorter than the 3 s the watcher waits, so creeping cannot have started again.
  Seconds(1.0);
  EXPECT_FLOAT_EQ(view_->Progress(), crept);
}

TEST_F(LoadingScreenViewTest, TipsRotateAndAnEmptyListLeavesTheLabelEmpty) {
  view_->ShowLoadingScreen();
  EXPECT_EQ(Tip(), "");
  view_->HideLoadingScreen();
  EXPECT_FALSE(record_.gameObject->ActiveSelf());

  view_->SetTips({"First tip", "Second tip"});
  // One second on display and a 0.25 s fade. The checks fall at 0.1 s (fading in), 0.4 s (fully
  // shown) and 1.5 s, after the fade out has begun at about 1.25 s.
  view_->SetTipTimes(1.0f, 0.25f);
  view_->ShowLoadingScreen();
  std::string first = Tip();
  // Either tip may come first, so the test does not depend on the order.
  EXPECT_TRUE(first == "First tip" || first == "Second tip") << first;
  auto label = Root()->Q<engine::ui::Label>("loading-tip");
  Seconds(0.1);
  EXPECT_LT(label->InlineStyleValues().opacity.value(), 1.0f) << "the tip fades in";
  Seconds(0.3);
  EXPECT_FLOAT_EQ(label->InlineStyleValues().opacity.value(), 1.0f);
  Seconds(1.1);
  EXPECT_LT(label->InlineStyleValues().opacity.value(), 1.0f) << "and out after its display time";
}

TEST_F(LoadingScreenViewTest, TheIntroAddsTheShownClassUnlessTheScreenWasHiddenFirst) {
  view_->ShowLoadingScreen();
  auto container = Root()->Q("loading-container");
  EXPECT_TRUE(container->ClassListContains(LoadingScreenView::EnteringClass));
  EXPECT_FALSE(container->ClassListContains(LoadingScreenView::ShownClass));
  // The shown class follows a short delay after the entering class, so that the transition has a
  // starting state to run from.
  Frames(2);
  EXPECT_TRUE(container->ClassListContains(LoadingScreenView::ShownClass));

  view_->HideLoadingScreen();
  view_->ShowLoadingScreen();
  // Fetched again after the second show, because the class must be checked on the container that
  // this show animates.
  auto second = Root()->Q("loading-container");
  view_->HideLoadingScreen();
  record_.gameObject->SetActive(true);  // shown again some other way before the delay ran
  Frames(2);
  EXPECT_FALSE(second->ClassListContains(LoadingScreenView::ShownClass));
}

class FixedTips final : public ILoadingTips {
 public:
  std::vector<std::string> GetTips() override { return {"Only tip"}; }
};

TEST_F(LoadingScreenViewTest, TheLoadingScreenOpensThroughTheNavigationWithTheTips) {
  // Bound before the screen is opened, since opening it is what fetches the tips.
  container_.Bind<ILoadingTips>().FromInstance(std::make_shared<FixedTips>());
  Navigation().OpenByName("LoadingScreenView", {std::string("skeleton_head")});
  ASSERT_EQ(History().History().size(), 1u);
  // This is the view the navigation created, not the fixture's own view_.
  auto view = std::static_pointer_cast<LoadingScreenView>(History().History()[0].record.view);
  EXPECT_TRUE(view->GetGameObject()->ActiveSelf());
  EXPECT_EQ(view->Tips(), std::vector<std::string>{"Only tip"});
  EXPECT_EQ(view->DocumentRoot()->Q<engine::ui::Label>("loading-tip")->Text(), "Only tip");
  // The argument is a duration in seconds, not a target: after 0.6 s the bar is past 0.9.
  view->AnimateProgress(0.5f);
  Seconds(0.6);
  EXPECT_GT(view->Progress(), 0.9f);
}

}  // namespace
}  // namespace velmora::testing
