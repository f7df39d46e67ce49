#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/MonoBehaviour.h"

namespace velmora {

class IAnalyticsService;

// Measures usage sessions and four activity timers and reports them through
// IAnalyticsService: the session start once the start-up user step is over,
// and a summary (session length and the four totals) when the session ends.
// A session ends at quit, on a return after more than 60 s in the
// background (ending at the moment it left), or, when the process died in
// the background, at the next launch from the record saved in the
// preferences when it left. Each summary is sent once: the saved record is
// deleted right after the report that used it.
//
// Times come from the engine's UTC clock (simulated in tests).
class UsageTimeTracker : public engine::MonoBehaviour {
 public:
  static constexpr int kViewerTimer = 0;
  static constexpr int kQuizTimer = 1;
  static constexpr int kIsolationTimer = 2;
  static constexpr int kPackageTimer = 3;
  static constexpr int kTimerCount = 4;
  // Longer away than this ends the session.
  static constexpr double kAwayThresholdSeconds = 60.0;

  // The saved session record.
  static constexpr std::string_view kSavedKey = "usage.saved";
  static constexpr std::string_view kSessionStartKey = "usage.sessionStart";
  static constexpr std::string_view kPausedAtKey = "usage.pausedAt";
  static constexpr std::array<std::string_view, kTimerCount> kTotalKeys = {
      "usage.viewerTotal", "usage.quizTotal", "usage.isolationTotal", "usage.packageTotal"};
  // Read for a missing time key; it does not parse, so the record is dropped.
  static constexpr std::string_view kMissingTimeText = "none";

  using TimePoint = std::chrono::system_clock::time_point;

  // Stores the analytics (held weakly: the analytics service holds this
  // tracker), reports a session left in the preferences, starts a session.
  void Init(const std::shared_ptr<IAnalyticsService>& analytics);

  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void ToggleActivityTimer(int index, bool on);
  void MarkIdentified();

  bool IsPaused() const { return paused_; }
  bool IsIdentified() const { return identified_; }
  bool StartReported() const { return startReported_; }
  bool IsRunning(int index) const { return running_.at(index); }
  double Total(int index) const { return total_.at(index); }
  TimePoint SessionStart() const { return sessionStart_; }

 private:
  void PauseSession();
  void ResumeSession();
  void StartSession(TimePoint t);
  void ReportSession(TimePoint t);
  void FlushActivityTimers(TimePoint t);
  void TryReportSessionStart();
  void LoadSavedSession();
  void SaveSession();
  static void DeleteSavedSession();
  std::shared_ptr<IAnalyticsService> Analytics() const { return analytics_.lock(); }

  std::weak_ptr<IAnalyticsService> analytics_;
  TimePoint sessionStart_{};
  std::optional<TimePoint> pausedAt_;
  bool paused_ = false;
  bool identified_ = false;
  bool startReported_ = false;
  std::array<bool, kTimerCount> running_{};
  std::array<std::optional<TimePoint>, kTimerCount> startedAt_{};
  std::array<double, kTimerCount> total_{};
};

}  // namespace velmora
