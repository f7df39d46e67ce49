/*
 * Schedules callbacks on elements and moves the engine clock by frames or seconds to see when they
 * run. Delays and intervals are given in milliseconds, while the Seconds helper takes seconds. An
 * item runs during a frame update and only while its element is attached to the panel, so the
 * fixture attaches its element up front and counts runs through a shared callback.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/ElementScheduler.h"

namespace {

using namespace engine::ui;

class SchedulerTest : public velmora::testing::UiTest {
 protected:
  std::shared_ptr<VisualElement> element = AddChild(Root(), "element");
  int runs = 0;
  std::function<void()> count = [this] { ++runs; };
};

TEST_F(SchedulerTest, ExecuteRunsOnTheNextUpdateOnce) {
  auto item = element->Schedule().Execute(count);
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(item->IsActive());
  Frames(1);
  EXPECT_EQ(runs, 1);
  Frames(5);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(item->IsActive());
  EXPECT_EQ(element->Schedule().PendingCount(), 0u);
}

TEST_F(SchedulerTest, StartingInWaitsForTheDelayOnTheEngineClock) {
  element->Schedule().Execute(count)->StartingIn(180);
  // 170 ms is short of the 180 ms delay; the next 20 ms bring the clock to about 190 and past it.
  Seconds(0.17);
  EXPECT_EQ(runs, 0);
  Seconds(0.02);
  EXPECT_EQ(runs, 1);
  element->Schedule().Execute(count)->StartingIn(1);
  Frames(1);
  EXPECT_EQ(runs, 2) << "a 1 ms delay runs on the next frame";
}

TEST_F(SchedulerTest, EveryRepeatsFromTheFirstUpdateUntilPaused) {
  std::vector<double> times;
  auto item = element->Schedule().Execute([&](TimerState state) { times.push_back(state.now); })->Every(35);
  Frames(1);
  ASSERT_EQ(times.size(), 1u);
  Seconds(0.35);
  // 350 ms at a 35 ms interval: ten more runs (frame times round up to 1/60 s).
  EXPECT_EQ(times.size(), 11u);
  for (std::size_t i = 1; i < times.size(); ++i) {
    // A run can only happen on a frame, so each gap may be off by one frame, about 17 ms, in
    // either direction.
    EXPECT_GE(times[i] - times[i - 1], 35.0 - 17.0) << i;
    EXPECT_LE(times[i] - times[i - 1], 35.0 + 17.0) << i;
  }
  item->Pause();
  EXPECT_FALSE(item->IsActive());
  Seconds(0.2);
  EXPECT_EQ(times.size(), 11u);
  item->Resume();
  Frames(1);
  EXPECT_EQ(times.size(), 12u) << "resumed: the next update runs it again";
}

TEST_F(SchedulerTest, NothingRunsWhileDetachedAndTheDelayRestartsOnAttach) {
  auto loose = std::make_shared<VisualElement>("loose");
  loose->Schedule().Execute(count)->StartingIn(100);
  Seconds(0.5);
  EXPECT_EQ(runs, 0) << "never attached";
  // The half second spent detached does not count towards the 100 ms: after 90 ms attached nothing
  // has run, after 110 ms it has.
  Root().Add(loose);
  Seconds(0.09);
  EXPECT_EQ(runs, 0) << "the delay counts from the attach";
  Seconds(0.02);
  EXPECT_EQ(runs, 1);

  auto repeating = loose->Schedule().Execute(count)->Every(50);
  Frames(1);
  int before = runs;
  loose->RemoveFromHierarchy();
  Seconds(1.0);
  EXPECT_EQ(runs, before) << "detached items do not run";
  EXPECT_TRUE(repeating->IsActive());
  // Attaching again brings back the repeating item only; the one-shot item is finished, so exactly
  // one run is added.
  Root().Add(loose);
  Frames(1);
  EXPECT_EQ(runs, before + 1);
}

TEST_F(SchedulerTest, ExecuteLaterUntilAndGenerationChecks) {
  auto item = element->Schedule().Execute(count)->StartingIn(1000);
  // The new delay replaces the pending second, so 40 ms are enough.
  item->ExecuteLater(20);
  Seconds(0.04);
  EXPECT_EQ(runs, 1);
  int ticks = 0;
  // The condition ends the repetition as soon as the third run makes it true; a fourth run would
  // show as 4.
  element->Schedule().Execute([&] { ++ticks; })->Every(10)->Until([&] { return ticks >= 3; });
  Seconds(0.5);
  EXPECT_EQ(ticks, 3);
  // A scheduled step that checks a counter does nothing after a newer change.
  int generation = 1;
  std::string state = "open";
  int scheduledFor = generation;
  // The closure keeps its own copy of the number but reads the counter by reference. After the
  // increment it compares 2 with 1 and leaves the state alone.
  element->Schedule().Execute([&, scheduledFor] {
    if (generation == scheduledFor) state = "closed";
  })->StartingIn(180);
  ++generation;
  Seconds(0.3);
  EXPECT_EQ(state, "open");
}

TEST_F(SchedulerTest, ItemsOutlivingTheirElementAreHarmless) {
  auto loose = AddChild(Root(), "gone");
  auto item = loose->Schedule().Execute(count)->StartingIn(10);
  loose->RemoveFromHierarchy();
  loose.reset();
  // The item does not keep its element alive, so holding one is allowed after the element is gone;
  // resuming it then does nothing.
  EXPECT_EQ(item->Element(), nullptr);
  item->Resume();
  Seconds(0.1);
  EXPECT_EQ(runs, 0);
}

}  // namespace
