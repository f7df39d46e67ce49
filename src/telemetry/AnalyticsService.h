#pragma once

#include <memory>

#include "app/analytics/IAnalyticsService.h"
#include "engine/core/Container.h"

namespace velmora {

class UsageTimeTracker;

// The application's analytics: every call becomes one event (a fixed name
// and a JSON parameter text built here) sent through AnalyticsSdkBridge, or
// a profile call; the timer switches and the user-identified mark go to the
// usage-time tracker. The current screen lives in the bridge.
//
// Parameter texts are joined from fixed pieces; every text value goes
// through AnalyticsSdkBridge::EscapeJson, so each one is valid JSON.
class AnalyticsService final : public IAnalyticsService {
 public:
  using Deps = engine::Inject<engine::InjectOptional<UsageTimeTracker>>;
  // Activates the analytics back end (once per process).
  explicit AnalyticsService(std::shared_ptr<UsageTimeTracker> tracker);

  void SetUserId(std::string_view userId) override;
  void ClearUserId() override;
  void SetUserProfile(const UserRecord* account) override;
  void ReportSignIn(std::string_view method) override;
  void ReportUiAction(std::string_view action) override;
  void ReportScreenShown(std::string_view screenName) override;
  void ReportToggle(std::string_view name, bool on) override;
  void ReportItemSelected(std::string_view itemName) override;
  void ReportPageSelected(std::string_view containerName, std::string_view pageKey, std::int32_t pageIndex) override;
  void MarkUserIdentified() override;
  void ReportSessionStart() override;
  void ReportSessionSummary(std::int64_t sessionSeconds, std::int64_t viewerSeconds, std::int64_t quizSeconds,
                            std::int64_t isolationSeconds, std::int64_t packageSeconds) override;
  void ReportToolAction(std::string_view action, std::string_view target) override;
  void SetViewerActive(bool active) override;
  void SetIsolationActive(bool active) override;
  void SetPackageModeActive(bool active) override;
  void SetQuizActive(bool active) override;
  void ReportQuizStarted(std::string_view text1, std::string_view text2, std::int32_t value1,
                         std::int32_t value2) override;
  void ReportQuizFinished(std::string_view answerMode, std::string_view quizTitle, std::int32_t correct,
                          std::int32_t total, float percent, std::int32_t wrong, std::int32_t value7,
                          std::int32_t value8) override;
  void ReportLessonOpened(std::string_view itemId, std::string_view title, std::string_view kind,
                          std::int32_t length) override;
  void ReportNextLessonOpened(std::string_view itemId, std::string_view nextItemId, std::string_view title,
                              std::int32_t seconds) override;
  void ReportLessonCompleted(std::string_view itemId, std::string_view title, std::string_view source,
                             std::int32_t seconds) override;
  void ReportLessonClosed(std::string_view itemId, std::string_view title, std::int32_t seconds, bool completed,
                          std::string_view reason) override;
  void ReportStoriesCompleted() override;
  void ReportPromoActionTaken() override;

  const std::shared_ptr<UsageTimeTracker>& Tracker() const { return tracker_; }

 private:
  void ToggleTimer(int index, bool on);

  std::shared_ptr<UsageTimeTracker> tracker_;
};

}  // namespace velmora
