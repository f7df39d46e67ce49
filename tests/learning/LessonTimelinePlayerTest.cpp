/*
 * Feeds a lesson player with time reports, jumps and progress values, then checks what the scene
 * has selected and which captions and busy changes were raised. A lesson needs its catalogue entry
 * before it starts, and each action is followed by Settle so that the asynchronous work it began
 * can run before the checks. The first fixture uses the base fixture's ready player. The second
 * builds a player over a part loader that can be made to wait, so that one cue is still loading
 * when the next one comes due.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "learning/CurrentLessonContext.h"
#include "support/LessonPlaybackTest.h"

namespace velmora::learning {
namespace {

using testing::LessonPlaybackTest;
using Ms = std::chrono::duration<double, std::milli>;

// Timelines on the installed scene over the sample model's head bones.
class LessonTimelinePlayerTest : public LessonPlaybackTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Load("bone_head"));
    // A link target may carry options after a bar. They belong to the cue's key, so times are
    // given for "Mandible|plain", while the clean name is just "Mandible". The cranium is linked
    // twice on purpose: four links, three cues.
    catalog_->Add("skull", {"bone_head"},
                  "The [cranium](Cranium) holds the brain; the [mandible](Mandible|plain) moves, and the "
                  "[frontal bone](Frontal bone|plain|noselect) forms the brow. The [cranium](Cranium) again.");
    // Both handlers are added before any lesson starts, so the records hold everything raised from
    // then on.
    Player().BusyChanged().Add([this](bool busy) { busyEdges_.push_back(busy); });
    Player().CaptionChanged().Add([this](const std::string& caption) { captions_.push_back(caption); });
  }
  // LessonTime counts seconds in floating point, so 999 ms arrives as 0.999 and is not rounded up
  // to a cue at 1000.
  void Time(double ms) {
    Player().OnLessonTime(std::chrono::duration_cast<LessonTime>(Ms(ms)));
    Settle();
  }
  // The table goes in before the lesson starts and under an upper-case id, so every test that uses
  // this helper also relies on entry ids matching in either case.
  void Start(const CueTimeTable& times) {
    Player().SetCueTimes("SKULL", times);
    Player().StartLesson("skull");
    Settle();
  }

  // Never cleared: tests compare the whole history, so each further jump in a test lengthens the
  // expected list.
  std::vector<bool> busyEdges_;
  std::vector<std::string> captions_;
};

TEST_F(LessonTimelinePlayerTest, CuesAndStepsFollowTheLinksOfTheText) {
  Start({});
  auto cues = Player().Cues();
  ASSERT_EQ(cues.size(), 3u);
  EXPECT_EQ(cues[0]->Key, "Cranium");
  EXPECT_EQ(cues[1]->CleanName, "Mandible");
  EXPECT_FALSE(cues[2]->Select);
  // The repeated link is one cue with two steps, in text order.
  ASSERT_EQ(Player().Steps().size(), 4u);
  // Compares the cue object itself, not its key: the fourth step shares the first step's cue.
  EXPECT_EQ(Player().Steps()[3].Cue, cues[0]);
  EXPECT_LT(Player().Steps()[0].Position, Player().Steps()[3].Position);
}

TEST_F(LessonTimelinePlayerTest, ProgressIsClampedAndPicksTheStepBeforeTheFirstAtOrPastIt) {
  Start({});
  const auto& steps = Player().Steps();
  // With four steps, a progress equal to step 2's position finds step 2 as the first at or past it
  // and so gives 1. Progress 0 has no step before the first and gives 0; progress 1 is past them
  // all and gives the last, 3.
  const float third = steps[2].Position;
  EXPECT_EQ(Player().IndexAtProgress(0.0f), 0);
  EXPECT_EQ(Player().IndexAtProgress(third), 1);
  // The smallest float above the position already moves on to step 2, so the comparison has no
  // tolerance.
  EXPECT_EQ(Player().IndexAtProgress(std::nextafter(third, 1.0f)), 2);
  EXPECT_EQ(Player().IndexAtProgress(1.0f), 3);
  Player().SetLessonProgress(1.5f);
  EXPECT_EQ(Player().Progress(), 1.0f);
  Player().SetLessonProgress(-0.2f);
  EXPECT_EQ(Player().Progress(), 0.0f);
  // The nearest step of a repeated cue to the progress.
  Player().SetLessonProgress(1.0f);
  // Cues are looked up here without regard to case, unlike the keys of a time table. Progress 1 is
  // nearest to the cranium's second link, step 3, and progress 0 to its first, step 0.
  EXPECT_EQ(Player().IndexOfCue("cranium"), 3);
  Player().SetLessonProgress(0.0f);
  EXPECT_EQ(Player().IndexOfCue("Cranium"), 0);
}

TEST_F(LessonTimelinePlayerTest, ACueFiresOnceAtExactlyItsTime) {
  Start({{"Cranium", 1000}, {"Mandible|plain", 2000}});
  Time(999);
  EXPECT_TRUE(SelectedNames().empty());
  Time(1000);
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Cranium"});
  EXPECT_EQ(captions_.back(), "Cranium");
  EXPECT_EQ(CurrentLessonContext::EntryId(), "skull");
  EXPECT_EQ(CurrentLessonContext::Cue()->Key, "Cranium");

  Time(2000);
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Mandible"});
  // Seeking back fires nothing again: the scene keeps the last cue.
  Time(500);
  // 1500 is past the cranium's 1000 once more, but that cue has already fired in this run, so the
  // mandible stays selected.
  Time(1500);
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Mandible"});
  // A new start of the same lesson fires its cues again.
  Player().StartLesson("skull");
  // The times are not set again: the table given earlier outlives the restart.
  Settle();
  Time(1000);
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Cranium"});
}

TEST_F(LessonTimelinePlayerTest, CuesDueInOneReportAllFireAndTheLastOneStays) {
  Start({{"Cranium", 100}, {"Mandible|plain", 200}, {"Frontal bone|plain|noselect", 300}});
  // 250 passes the first two times but not 300, so one report has two cues to apply.
  Time(250);
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Mandible"});
  EXPECT_EQ(captions_.back(), "Mandible");
  // The frontal bone is shown without being selected.
  Time(300);
  EXPECT_TRUE(SelectedNames().empty());
  EXPECT_EQ(captions_.back(), "Frontal bone");
}

TEST_F(LessonTimelinePlayerTest, CuesDueTogetherFireInTextOrderWhateverTheirTimes) {
  // The mandible is due first but written second: it fires last and stays.
  Start({{"Cranium", 200}, {"Mandible|plain", 100}, {"Frontal bone|plain|noselect", 300}});
  // Leaves out whatever captions the start itself raised, so that only those of the time reports
  // are compared.
  const std::size_t before = captions_.size();
  Time(250);
  EXPECT_EQ(std::vector<std::string>(captions_.begin() + static_cast<std::ptrdiff_t>(before), captions_.end()),
            (std::vector<std::string>{"Cranium", "Mandible"}));
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Mandible"});
  // New times: a fired cue does not fire again, one not fired takes its new time.
  Player().SetCueTimes("skull", {{"Mandible|plain", 260}, {"Frontal bone|plain|noselect", 270}});
  // 280 is past both new times, 260 and 270, yet only the frontal bone adds a caption because the
  // mandible already fired at 250.
  Time(280);
  EXPECT_EQ(std::vector<std::string>(captions_.begin() + static_cast<std::ptrdiff_t>(before), captions_.end()),
            (std::vector<std::string>{"Cranium", "Mandible", "Frontal bone"}));
}

TEST_F(LessonTimelinePlayerTest, TimesMatchCueKeysExactlyAndEntryIdsIgnoringCase) {
  // "cranium" is no cue key (keys are case-sensitive); the table's entry id
  // was given as "SKULL" and still applies to "skull".
  Start({{"cranium", 100}, {"Mandible|plain", 200}});
  // If case were ignored, the entry at 100 would have selected the cranium by now.
  Time(150);
  EXPECT_TRUE(SelectedNames().empty());
  Time(200);
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Mandible"});
  // Times for the running entry apply at once.
  Player().SetCueTimes("skull", {{"Cranium", 250}});
  Time(250);
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Cranium"});
}

TEST_F(LessonTimelinePlayerTest, AJumpIsBusyUntilItsRunEndsAndLeavesTimesAlone) {
  Start({{"Cranium", 1000}});
  // A jump accepts the clean name, although the cue's key is "Mandible|plain".
  Player().JumpToCue("Mandible");
  Settle();
  EXPECT_FALSE(Player().IsBusy());
  EXPECT_EQ(busyEdges_, (std::vector<bool>{true, false}));
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Mandible"});
  // A jump to a cue that fires later by time does not keep it from firing.
  Player().JumpToCue("Cranium");
  Settle();
  Time(1000);
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Cranium"});
  // Two jumps give two pairs of edges; the time report at 1000 adds none, as busy belongs to
  // jumps.
  EXPECT_EQ(busyEdges_, (std::vector<bool>{true, false, true, false}));
}

TEST_F(LessonTimelinePlayerTest, ACueNamingAStructureTheModelLacksClearsThePreviousCueAndWarnsOnce) {
  catalog_->Add("missing", {"bone_head"}, "See the [cranium](Cranium) and the [spleen](Spleen).");
  Player().SetCueTimes("missing", {{"Cranium", 100}, {"Spleen", 200}});
  Player().StartLesson("missing");
  Settle();
  Time(100);
  // The empty selection checked below means something only if the cranium was selected first.
  ASSERT_EQ(SelectedNames(), std::vector<std::string>{"Cranium"});
  Time(200);
  EXPECT_TRUE(SelectedNames().empty());
  // A structure the model lacks is logged as a warning, not as an error, and counted by its quoted
  // name.
  EXPECT_EQ(Warnings("'Spleen'"), 1) << LogText();
  EXPECT_TRUE(log_->Errors().empty()) << LogText();
}

TEST_F(LessonTimelinePlayerTest, AnUnknownLessonWarnsAndLaterCallsDoNothing) {
  Player().StartLesson("nothing-here");
  EXPECT_EQ(Warnings("nothing-here"), 1);
  Player().OnLessonTime(LessonTime(100));
  Player().JumpToCue("Cranium");
  Player().SetLessonProgress(0.5f);
  Settle();
  EXPECT_TRUE(SelectedNames().empty());
  EXPECT_TRUE(busyEdges_.empty());
  EXPECT_EQ(Player().Progress(), 0.0f);
}

TEST_F(LessonTimelinePlayerTest, StopResetsTheSceneAndTheContext) {
  int stopped = 0;
  Player().LessonStopped().Add([&] { ++stopped; });
  // Stopping with no lesson running still raises the event, which is why the count is 1 before the
  // start and 2 at the end.
  Player().StopLesson();
  EXPECT_EQ(stopped, 1);
  Start({{"Cranium", 0}});
  Time(0);
  ASSERT_EQ(SelectedNames(), std::vector<std::string>{"Cranium"});
  Player().StopLesson();
  EXPECT_TRUE(SelectedNames().empty());
  EXPECT_EQ(CurrentLessonContext::EntryId(), "");
  EXPECT_EQ(stopped, 2);
  // The stopped lesson's cue at 0 is due at this time too, but must not come back.
  Time(10);
  EXPECT_TRUE(SelectedNames().empty());
}

}  // namespace
}  // namespace velmora::learning

namespace velmora::learning {
namespace {

// The installed part loader, except that loads of held names wait until the
// test lets them go.
class HoldingPartLoader final : public IStructurePartLoader {
 public:
  explicit HoldingPartLoader(std::shared_ptr<IStructurePartLoader> inner) : inner_(std::move(inner)) {}
  // The parameters are taken by value because the coroutine may be suspended at the gate long
  // after the caller's arguments are gone. The wait does not watch the token, so a held load stays
  // pending until its gate is completed or dropped.
  engine::Task<PartLoadResult> LoadPartAsync(std::string name, CueTargetKind kind, std::optional<std::string> partKey,
                                             std::string childName, bool focus,
                                             engine::CancellationToken token) override {
    if (held.contains(name)) {
      // Only the table owns the gate: a newer hold of the name drops it,
      // which cancels the older wait.
      auto wait = (gates[name] = std::make_shared<engine::TaskCompletionSource<void>>())->GetTask();
      co_await wait;
    }
    co_return co_await inner_->LoadPartAsync(name, kind, partKey, childName, focus, token);
  }
  engine::Task<void> EnsurePartLoadedAsync(std::string name, engine::CancellationToken token) override {
    return inner_->EnsurePartLoadedAsync(name, token);
  }
  void UnloadPartsExcept(const std::vector<std::string>& names) override { inner_->UnloadPartsExcept(names); }

  // Read once, when a load begins: a name must be added before its cue fires, and removing it
  // later frees no load that already waits.
  std::set<std::string> held;
  // A gate exists only once a held load has reached it. Indexing a name without one would insert a
  // null pointer, so let the load run up to its gate first.
  std::map<std::string, std::shared_ptr<engine::TaskCompletionSource<void>>> gates;

 private:
  std::shared_ptr<IStructurePartLoader> inner_;
};

class OverlappingCuesTest : public testing::LessonPlaybackTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Load("bone_head"));
    loader_ = std::make_shared<HoldingPartLoader>(container_.Resolve<IStructurePartLoader>());
    // Everything but the part loader comes from the container, so loads that are not held go
    // through the installed loader and change the real scene.
    player_ = std::make_shared<LessonTimelinePlayer>(
        catalog_, loader_, container_.Resolve<ISceneFacade>(), container_.Resolve<IMarkdownService>(),
        container_.Resolve<IStructureGroupResolver>(), container_.Resolve<IStructureInfoTable>(),
        container_.Resolve<StructureCatalog>(), std::vector<std::shared_ptr<IDisplayMode>>{}, log_);
    player_->BusyChanged().Add([this](bool busy) { busyEdges_.push_back(busy); });
    catalog_->Add("skull", {"bone_head"}, "The [cranium](Cranium|plain) and the [mandible](Mandible|plain).");
    player_->SetCueTimes("skull", {{"Cranium|plain", 100}, {"Mandible|plain", 200}});
    player_->StartLesson("skull");
    Settle();
  }
  std::shared_ptr<HoldingPartLoader> loader_;
  std::vector<bool> busyEdges_;
};

TEST_F(OverlappingCuesTest, ANewerCueStopsAnOlderOneAtItsNextAwait) {
  // Holds go by the structure name the loader receives, not by the cue key "Cranium|plain".
  loader_->held.insert("Cranium");
  player_->OnLessonTime(LessonTime(0.1));
  Settle();
  ASSERT_TRUE(loader_->gates.contains("Cranium"));
  // 0.2 seconds is 200 ms, the mandible's time. Its load is not held, so it finishes while the
  // cranium still waits.
  player_->OnLessonTime(LessonTime(0.2));
  Settle();
  ASSERT_EQ(SelectedNames(), std::vector<std::string>{"Mandible"});
  // The older application resumes, sees a newer run and leaves the scene alone.
  loader_->gates["Cranium"]->TrySetResult();
  Settle();
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Mandible"});
  EXPECT_TRUE(log_->Errors().empty()) << LogText();
}

TEST_F(OverlappingCuesTest, AJumpStaysBusyWhileItWaitsAndANewerRunEndsItOnce) {
  loader_->held.insert("Cranium");
  player_->JumpToCue("Cranium|plain");
  Settle();
  EXPECT_TRUE(player_->IsBusy());
  EXPECT_EQ(busyEdges_, std::vector<bool>{true});
  // The newer run ends the jump's busy state even though the jump's load has not been let go.
  player_->OnLessonTime(LessonTime(0.2));
  Settle();
  EXPECT_EQ(busyEdges_, (std::vector<bool>{true, false}));
  loader_->gates["Cranium"]->TrySetResult();
  Settle();
  // The late end of the replaced jump must not report a second false.
  EXPECT_EQ(busyEdges_, (std::vector<bool>{true, false}));
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Mandible"});
}

}  // namespace
}  // namespace velmora::learning
