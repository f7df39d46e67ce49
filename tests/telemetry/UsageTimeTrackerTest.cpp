/*
 * Runs UsageTimeTracker against the engine's simulated clock and compares the session summaries it
 * sends with exact numbers. The fixture wires a tracker to a recorder; tests move time with Pass,
 * send the application away and back through focus signals, and read what the recorder collected.
 * While the application is away the tracker keeps a record in PlayerPrefs, which outlives an
 * engine restart. A plain RestartEngine lets the tracker report as it quits, while DieAndRelaunch
 * removes the tracker first, so the old session can be reported from the saved record alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include "app/analytics/IAnalyticsService.h"
#include "engine/core/GameObject.h"
#include "engine/core/PreferencesStore.h"
#include "support/EngineTest.h"
#include "telemetry/UsageTimeTracker.h"
#include "viewer/state/ViewerStateSnapshot.h"

namespace velmora::testing {
namespace {

using Summary = std::array<std::int64_t, 5>;  // session, viewer, quiz, isolation, package

// Counts session starts and keeps the summaries in order of arrival; screen and action reports are
// ignored. The fixture owns it, not the engine, so its contents survive a restart and show what
// the old and the new tracker reported together.
class UsageRecorder final : public IAnalyticsService {
 public:
  void ReportUiAction(std::string_view) override {}
  void ReportScreenShown(std::string_view) override {}
  void ReportSessionStart() override { ++starts; }
  void ReportSessionSummary(std::int64_t session, std::int64_t viewer, std::int64_t quiz, std::int64_t isolation,
                            std::int64_t package) override {
    summaries.push_back({session, viewer, quiz, isolation, package});
  }
  int starts = 0;
  std::vector<Summary> summaries;
};

class UsageTimeTrackerTest : public EngineTest {
 protected:
  UsageTimeTrackerTest() { tracker_ = NewTracker(); }

  // Init hands over the recorder and, if a saved record is waiting, deals with it at once. A test
  // that plants a record must therefore write it before this call.
  std::shared_ptr<UsageTimeTracker> NewTracker() {
    auto tracker = engine::GameObject::Create("UsageTimeTracker")->AddComponent<UsageTimeTracker>();
    tracker->Init(analytics_);
    return tracker;
  }
  // Frames of a quarter second: the simulated clock then adds up exactly,
  // so whole-second truncation and the 60 s boundary are tested as stated.
  void Pass(double seconds) { Engine().AdvanceSeconds(seconds, 0.25); }
  void GoAway() { Engine().SetApplicationFocus(false); }
  void ComeBack() { Engine().SetApplicationFocus(true); }
  // The process dies in the background: no quit message reaches the tracker.
  void DieAndRelaunch() {
    // Destroying the object first keeps the quit inside RestartEngine from reaching this tracker
    // and adding a summary. What the next launch knows of the session is then what was already
    // saved.
    engine::Object::DestroyImmediate(tracker_->GetGameObject());
    tracker_.reset();
    RestartEngine();
    tracker_ = NewTracker();
  }
  static bool RecordSaved() { return engine::PlayerPrefs::GetInt(UsageTimeTracker::kSavedKey) == 1; }

  std::shared_ptr<UsageRecorder> analytics_ = std::make_shared<UsageRecorder>();
  std::shared_ptr<UsageTimeTracker> tracker_;
};

TEST_F(UsageTimeTrackerTest, AwayThresholdDecidesWhetherTheSessionGoesOn) {
  struct Case {
    double awaySeconds;
    bool newSession;
  };
  // The threshold itself still belongs to the old session: exactly 60 s away goes on, and 60.5 s,
  // two frames later, starts a new one.
  for (Case c : {Case{60.0, false}, Case{60.5, true}}) {
    SCOPED_TRACE(c.awaySeconds);
    RestartEngine();
    tracker_ = NewTracker();
    // The clearing has to follow the restart, because the previous tracker reports its own summary
    // as the engine quits.
    analytics_->summaries.clear();
    tracker_->ToggleActivityTimer(UsageTimeTracker::kViewerTimer, true);
    Pass(10);
    GoAway();
    EXPECT_TRUE(RecordSaved());
    Pass(c.awaySeconds);
    ComeBack();
    EXPECT_FALSE(RecordSaved()) << "the record is gone either way";
    Pass(5);
    if (c.newSession) {
      ASSERT_EQ(analytics_->summaries.size(), 1u);
      EXPECT_EQ(analytics_->summaries[0], (Summary{10, 10, 0, 0, 0})) << "the old session ends when it left";
    } else {
      EXPECT_TRUE(analytics_->summaries.empty());
    }
    // Switching the timer off first closes the running stretch. A continued session holds 10 + 5 =
    // 15 s, a new one just the 5 s since the return.
    tracker_->ToggleActivityTimer(UsageTimeTracker::kViewerTimer, false);
    // The away time is never counted by a timer.
    EXPECT_DOUBLE_EQ(tracker_->Total(UsageTimeTracker::kViewerTimer), c.newSession ? 5.0 : 15.0);
  }
}

TEST_F(UsageTimeTrackerTest, SessionLengthIncludesAwayTimeAndTotalsRoundHalfToEven) {
  tracker_->ToggleActivityTimer(UsageTimeTracker::kQuizTimer, true);
  Pass(2.5);
  tracker_->ToggleActivityTimer(UsageTimeTracker::kQuizTimer, false);
  tracker_->ToggleActivityTimer(UsageTimeTracker::kIsolationTimer, true);
  Pass(3.5);
  tracker_->ToggleActivityTimer(UsageTimeTracker::kIsolationTimer, false);
  tracker_->ToggleActivityTimer(UsageTimeTracker::kPackageTimer, true);
  tracker_->ToggleActivityTimer(UsageTimeTracker::kPackageTimer, true);  // no change
  Pass(0.25);
  GoAway();
  Pass(30);
  ComeBack();
  Pass(1);
  RestartEngine();  // quit: the summary up to now
  ASSERT_EQ(analytics_->summaries.size(), 1u);
  // In all 2.5 + 3.5 + 0.25 + 30 + 1 = 37.25 s pass, and the length drops the fraction. Totals go
  // to the nearest second, with halves to the even side: 2.5 gives 2 and 3.5 gives 4. The package
  // timer ran 0.25 + 1 = 1.25 s, which gives 1, so the 30 s away are in the length but not in the
  // total.
  EXPECT_EQ(analytics_->summaries[0], (Summary{37, 0, 2, 4, 1}));
}

TEST_F(UsageTimeTrackerTest, FocusAndPauseSignalsSaveAndResumeOnce) {
  Pass(5);
  GoAway();
  auto savedStart = engine::PlayerPrefs::GetString(UsageTimeTracker::kPausedAtKey);
  Pass(20);
  Engine().SetApplicationPause(true);  // second pause signal: nothing new is saved
  EXPECT_EQ(engine::PlayerPrefs::GetString(UsageTimeTracker::kPausedAtKey), savedStart);
  Pass(50);  // 70 s since the first signal
  // Had the second signal moved the pause time, the absence would count as 50 s, below the
  // threshold, and no summary would follow. Either resume signal is enough to end the pause.
  Engine().SetApplicationPause(false);
  EXPECT_FALSE(tracker_->IsPaused());
  ASSERT_EQ(analytics_->summaries.size(), 1u);
  EXPECT_EQ(analytics_->summaries[0][0], 5);
  ComeBack();  // the second resume signal does nothing
  EXPECT_EQ(analytics_->summaries.size(), 1u);
}

TEST_F(UsageTimeTrackerTest, SessionStartWaitsForTheUserStepThenComesWithEachSession) {
  Pass(1);
  EXPECT_EQ(analytics_->starts, 0);
  tracker_->MarkIdentified();
  tracker_->MarkIdentified();
  EXPECT_EQ(analytics_->starts, 1);
  GoAway();
  // One second past the threshold, so the return opens a new session. The user is already
  // identified by then, and no further MarkIdentified call is needed.
  Pass(61);
  ComeBack();
  EXPECT_EQ(analytics_->starts, 2) << "a later session reports its start at once";
}

TEST_F(UsageTimeTrackerTest, SessionLeftInTheBackgroundIsReportedOnceAtTheNextLaunch) {
  tracker_->ToggleActivityTimer(UsageTimeTracker::kViewerTimer, true);
  Pass(12);
  GoAway();
  // These 300 s must not show up in the report: the session is 12 s long, not 312 s.
  Pass(300);
  DieAndRelaunch();
  ASSERT_EQ(analytics_->summaries.size(), 1u);
  EXPECT_EQ(analytics_->summaries[0], (Summary{12, 12, 0, 0, 0})) << "ending at its pause time";
  EXPECT_FALSE(RecordSaved());
  // This tracker was never paused, so it saved nothing, and the earlier record was removed when it
  // was reported.
  DieAndRelaunch();
  EXPECT_EQ(analytics_->summaries.size(), 1u) << "never a second time";
}

TEST_F(UsageTimeTrackerTest, AQuitOrAnEndedSessionLeavesNoRecordToReportAgain) {
  // Quit while in the background: the summary runs to the quit time.
  tracker_->ToggleActivityTimer(UsageTimeTracker::kViewerTimer, true);
  Pass(4);
  GoAway();
  Pass(6);
  // The tracker is still alive here, unlike in DieAndRelaunch, so it reports on quitting. Length
  // and viewer total both come to 4 + 6 = 10 s, and the record saved by GoAway must go too, or the
  // next tracker would report the session again.
  RestartEngine();
  tracker_ = NewTracker();
  ASSERT_EQ(analytics_->summaries.size(), 1u);
  EXPECT_EQ(analytics_->summaries[0], (Summary{10, 10, 0, 0, 0}));
  // A session ended by a long absence, then a death without a pause.
  GoAway();
  Pass(100);
  ComeBack();
  ASSERT_EQ(analytics_->summaries.size(), 2u);
  DieAndRelaunch();
  EXPECT_EQ(analytics_->summaries.size(), 2u);
}

TEST_F(UsageTimeTrackerTest, UnreadableRecordIsDroppedAndTimersOnBeforeInitCountFromTheStart) {
  engine::PlayerPrefs::SetInt(UsageTimeTracker::kSavedKey, 1);
  // The fixture's own tracker ran Init before this record existed, so a second tracker is needed
  // to read it. The trailing letter makes the start time no whole number.
  engine::PlayerPrefs::SetString(UsageTimeTracker::kSessionStartKey, "12x");
  auto tracker = engine::GameObject::Create("Early")->AddComponent<UsageTimeTracker>();
  tracker->ToggleActivityTimer(UsageTimeTracker::kQuizTimer, true);
  // These 30 s come before Init and are not counted, although the timer is already on; the total
  // below is just the 2 s after it.
  Pass(30);
  tracker->Init(analytics_);
  EXPECT_TRUE(analytics_->summaries.empty());
  EXPECT_FALSE(RecordSaved());
  Pass(2);
  tracker->ToggleActivityTimer(UsageTimeTracker::kQuizTimer, false);
  EXPECT_DOUBLE_EQ(tracker->Total(UsageTimeTracker::kQuizTimer), 2.0);
}

// A saved record is read back whatever numbers it holds: times far apart (a
// pause time of 0 is the clock's first moment, centuries before the start),
// totals out of range or not numbers at all. Lengths and totals stay between
// none and ten billion seconds.
TEST_F(UsageTimeTrackerTest, ASavedRecordOfAnyNumbersIsReportedWithinBounds) {
  using namespace std::chrono;
  const auto start = ViewerStateSnapshot::TicksFromTime(sys_days{2024y / March / 1});
  // Saved times count units of 100 nanoseconds, ten million to the second.
  const auto ticks = [](double seconds) { return static_cast<std::int64_t>(seconds * 1e7); };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::string start;
    std::string pausedAt;
    std::array<float, 4> totals;
    Summary summary;
  };
  // The first case pauses before it starts, so its length is 0; its totals are cut to the upper
  // bound, raised to 0, set to 0 for the NaN, and 12.5 goes to the even 12. In the second, 42.75 s
  // is cut to 42. The third spans about 922 billion seconds and stops at ten billion.
  const std::vector<Case> cases = {
      {std::to_string(start), "0", {1e30f, -5.0f, nan, 12.5f}, {0, 10'000'000'000, 0, 0, 12}},
      {std::to_string(start), std::to_string(start + ticks(42.75)), {0, 0, 0, 0}, {42, 0, 0, 0, 0}},
      {"0", "9223372036854775807", {0, 0, 0, 0}, {10'000'000'000, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start + " " + c.pausedAt);
    analytics_->summaries.clear();
    engine::PlayerPrefs::SetInt(UsageTimeTracker::kSavedKey, 1);
    engine::PlayerPrefs::SetString(UsageTimeTracker::kSessionStartKey, c.start);
    engine::PlayerPrefs::SetString(UsageTimeTracker::kPausedAtKey, c.pausedAt);
    for (int i = 0; i < 4; ++i) engine::PlayerPrefs::SetFloat(UsageTimeTracker::kTotalKeys[i], c.totals[i]);
    NewTracker();
    ASSERT_EQ(analytics_->summaries.size(), 1u);
    EXPECT_EQ(analytics_->summaries[0], c.summary);
    EXPECT_FALSE(RecordSaved());
  }
}

}  // namespace
}  // namespace velmora::testing
