/*
 * Turns focus, pause and quit callbacks into session reports, with timer totals that grow only
 * when a running span is closed. Leaving the foreground closes the spans and saves a record;
 * coming back either continues the session or reports it and starts another. Init handles a record
 * left by an earlier run before it starts a session, because both use the same session start and
 * totals.
 */
#include "telemetry/UsageTimeTracker.h"

#include <algorithm>
#include <cmath>

#include "app/analytics/IAnalyticsService.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/TextNumber.h"
#include "engine/core/Time.h"
#include "viewer/state/ViewerStateSnapshot.h"

namespace velmora {

namespace {

// Times and totals read back from the preferences may be anything: time
// points are subtracted as seconds (two far-apart points overflow the clock's
// nanoseconds), and lengths and totals are kept between none and this many
// seconds (more than any session lasts) before they become whole seconds.
constexpr double kLongestSeconds = 1e10;

// Whole seconds apart plus the difference of the rests: exact for the
// times of one session, and no overflow for any two points of the clock.
double SecondsBetween(UsageTimeTracker::TimePoint from, UsageTimeTracker::TimePoint to) {
  // From 10.75 s to 12.25 s the whole parts give 2 and the rests 0.25 - 0.75 = -0.5, so the result
  // is 1.5.
  const auto fromWhole = std::chrono::duration_cast<std::chrono::seconds>(from.time_since_epoch());
  const auto toWhole = std::chrono::duration_cast<std::chrono::seconds>(to.time_since_epoch());
  const auto rests = (to.time_since_epoch() - toWhole) - (from.time_since_epoch() - fromWhole);
  return static_cast<double>(toWhole.count() - fromWhole.count()) + std::chrono::duration<double>(rests).count();
}

// NaN and both infinities become 0; so does a negative length, as when the clock was set back
// between two points.
double ClampedSeconds(double seconds) {
  return std::isfinite(seconds) ? std::clamp(seconds, 0.0, kLongestSeconds) : 0.0;
}

// Clamping first keeps the cast within 64 bits. Ties go to the even number: 2.5 gives 2, 3.5 gives
// 4.
std::int64_t WholeSeconds(double seconds) {
  return static_cast<std::int64_t>(engine::text::RoundHalfToEven(ClampedSeconds(seconds)));
}

UsageTimeTracker::TimePoint Now() { return engine::Time::UtcNow(); }

}  // namespace

void UsageTimeTracker::Init(const std::shared_ptr<IAnalyticsService>& analytics) {
  analytics_ = analytics;
  // Needs analytics_ set, since ReportSession sends nothing without it, and must run before
  // StartSession, which overwrites the start and totals loaded here.
  LoadSavedSession();
  StartSession(Now());
}

void UsageTimeTracker::OnApplicationFocus(bool hasFocus) {
  if (hasFocus) {
    ResumeSession();
  } else {
    PauseSession();
  }
}

void UsageTimeTracker::OnApplicationPause(bool paused) {
  if (paused) {
    PauseSession();
  } else {
    ResumeSession();
  }
}

void UsageTimeTracker::OnApplicationQuit() {
  ReportSession(Now());
  // A quit while paused finds a record of this same session; left in place, it would be reported
  // again at the next launch.
  DeleteSavedSession();
}

void UsageTimeTracker::ToggleActivityTimer(int index, bool on) {
  // A repeated "on" returns here, so it cannot move the start and lose the time already run.
  if (index < 0 || index >= kTimerCount || on == running_[index]) return;
  const TimePoint now = Now();
  if (running_[index] && startedAt_[index]) {
    total_[index] += std::max(0.0, SecondsBetween(*startedAt_[index], now));
  }
  running_[index] = on;
  startedAt_[index] = on ? std::optional<TimePoint>(now) : std::nullopt;
}

void UsageTimeTracker::MarkIdentified() {
  identified_ = true;
  TryReportSessionStart();
}

void UsageTimeTracker::FlushActivityTimers(TimePoint t) {
  for (int i = 0; i < kTimerCount; ++i) {
    if (!running_[i] || !startedAt_[i]) continue;
    total_[i] += std::max(0.0, SecondsBetween(*startedAt_[i], t));
    // Moving the start to t keeps a later flush from counting the same span twice.
    startedAt_[i] = t;
  }
}

void UsageTimeTracker::StartSession(TimePoint t) {
  sessionStart_ = t;
  total_.fill(0.0);
  for (int i = 0; i < kTimerCount; ++i) startedAt_[i] = running_[i] ? std::optional<TimePoint>(t) : std::nullopt;
  startReported_ = false;
  TryReportSessionStart();
}

void UsageTimeTracker::TryReportSessionStart() {
  // Both MarkIdentified and StartSession come here, so the start is reported whichever of the two
  // happens last.
  if (!identified_ || startReported_) return;
  if (auto analytics = Analytics()) analytics->ReportSessionStart();
  startReported_ = true;
}

void UsageTimeTracker::ReportSession(TimePoint t) {
  FlushActivityTimers(t);
  // The length drops its fraction while the totals are rounded: 59.9 s is 59 here but 60 for a
  // timer.
  const auto sessionSeconds = static_cast<std::int64_t>(ClampedSeconds(SecondsBetween(sessionStart_, t)));
  auto analytics = Analytics();
  if (!analytics) return;
  std::array<std::int64_t, kTimerCount> rounded{};
  for (int i = 0; i < kTimerCount; ++i) rounded[i] = WholeSeconds(total_[i]);
  analytics->ReportSessionSummary(sessionSeconds, rounded[kViewerTimer], rounded[kQuizTimer],
                                  rounded[kIsolationTimer], rounded[kPackageTimer]);
}

void UsageTimeTracker::PauseSession() {
  // Losing focus and being paused may both be signalled for one departure; the first sets
  // pausedAt_ and the second changes nothing.
  if (paused_) return;
  paused_ = true;
  pausedAt_ = Now();
  FlushActivityTimers(*pausedAt_);
  SaveSession();
}

void UsageTimeTracker::ResumeSession() {
  if (!paused_) return;
  const TimePoint now = Now();
  const TimePoint awaySince = pausedAt_.value_or(now);
  // Exactly 60 s away still continues the session; 61 s ends it at awaySince, so the minute away
  // is in neither session.
  if (SecondsBetween(awaySince, now) > kAwayThresholdSeconds) {
    ReportSession(awaySince);
    // The record described the session just reported.
    DeleteSavedSession();
    StartSession(now);
  } else {
    DeleteSavedSession();
    for (int i = 0; i < kTimerCount; ++i) {
      // The timers skip a short absence, but sessionStart_ stays, so the session length includes
      // it.
      if (running_[i]) startedAt_[i] = now;
    }
  }
  paused_ = false;
  pausedAt_.reset();
}

void UsageTimeTracker::SaveSession() {
  engine::PlayerPrefs::SetInt(kSavedKey, 1);
  engine::PlayerPrefs::SetString(kSessionStartKey,
                                 engine::text::ToInvariantString(ViewerStateSnapshot::TicksFromTime(sessionStart_)));
  engine::PlayerPrefs::SetString(kPausedAtKey, engine::text::ToInvariantString(
                                                   ViewerStateSnapshot::TicksFromTime(pausedAt_.value_or(Now()))));
  for (int i = 0; i < kTimerCount; ++i) engine::PlayerPrefs::SetFloat(kTotalKeys[i], static_cast<float>(total_[i]));
  engine::PlayerPrefs::Save();
}

void UsageTimeTracker::LoadSavedSession() {
  if (engine::PlayerPrefs::GetInt(kSavedKey, 0) != 1) return;
  auto start = engine::text::TryParseLong(engine::PlayerPrefs::GetString(kSessionStartKey, kMissingTimeText));
  auto paused = engine::text::TryParseLong(engine::PlayerPrefs::GetString(kPausedAtKey, kMissingTimeText));
  if (start && paused) {
    sessionStart_ = ViewerStateSnapshot::TimeFromTicks(*start);
    for (int i = 0; i < kTimerCount; ++i) total_[i] = ClampedSeconds(engine::PlayerPrefs::GetFloat(kTotalKeys[i], 0.0f));
    ReportSession(ViewerStateSnapshot::TimeFromTicks(*paused));
  }
  DeleteSavedSession();
}

void UsageTimeTracker::DeleteSavedSession() {
  engine::PlayerPrefs::DeleteKey(kSavedKey);
  engine::PlayerPrefs::DeleteKey(kSessionStartKey);
  engine::PlayerPrefs::DeleteKey(kPausedAtKey);
  for (auto key : kTotalKeys) engine::PlayerPrefs::DeleteKey(key);
  engine::PlayerPrefs::Save();
}

}  // namespace velmora
