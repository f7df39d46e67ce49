#pragma once

#include <cstdint>
#include <string_view>

namespace velmora {

// The signed-in user's account record, as the authentication service returns
// it (the backend client defines it). Analytics only test whether one is given.
struct UserRecord;

// Usage analytics: one operation per kind of application event. Callers
// never wait for analytics and never see a result. Every operation does
// nothing by default, so a stand-in overrides only what it records;
// AnalyticsService sends them all.
class IAnalyticsService {
 public:
  virtual ~IAnalyticsService() = default;

  // The analytics profile id of the signed-in user (an empty id does nothing,
  // one of spaces is passed on), and its removal.
  virtual void SetUserId(std::string_view /*userId*/) {}
  virtual void ClearUserId() {}
  // Sends the profile attributes of the signed-in user; null does nothing.
  virtual void SetUserProfile(const UserRecord* /*account*/) {}
  // A sign-in that created an account, by the path's method word.
  virtual void ReportSignIn(std::string_view /*method*/) {}

  // A button or another UI action, named by a fixed action word or by the
  // clicked object's name.
  virtual void ReportUiAction(std::string_view action) = 0;
  // A screen was shown, named by its view object's name. A blank name does
  // nothing; otherwise it becomes the current screen.
  virtual void ReportScreenShown(std::string_view screenName) = 0;
  // A toggle switched, by its name, to on or off.
  virtual void ReportToggle(std::string_view /*name*/, bool /*on*/) {}
  // An item of a list or panel was selected, by its name.
  virtual void ReportItemSelected(std::string_view /*itemName*/) {}
  // A page switcher showed a page.
  virtual void ReportPageSelected(std::string_view /*containerName*/, std::string_view /*pageKey*/,
                                  std::int32_t /*pageIndex*/) {}

  // The start-up user step is over: the usage session's start may be sent.
  virtual void MarkUserIdentified() {}
  virtual void ReportSessionStart() {}
  // A finished usage session: its length and the four activity totals, in
  // whole seconds.
  virtual void ReportSessionSummary(std::int64_t /*sessionSeconds*/, std::int64_t /*viewerSeconds*/,
                                    std::int64_t /*quizSeconds*/, std::int64_t /*isolationSeconds*/,
                                    std::int64_t /*packageSeconds*/) {}

  // A scene tool action (also a quiz start, an open-as-content or a region
  // step), with the name of the selected structure.
  virtual void ReportToolAction(std::string_view /*action*/, std::string_view /*target*/) {}

  // The four activity timers of the usage session: the 3D viewer on screen,
  // isolation on, a content package mode on, a quiz running.
  virtual void SetViewerActive(bool /*active*/) {}
  virtual void SetIsolationActive(bool /*active*/) {}
  virtual void SetPackageModeActive(bool /*active*/) {}
  virtual void SetQuizActive(bool /*active*/) {}

  // Quiz start and result; the quiz screen supplies the meaning of the
  // plain values.
  virtual void ReportQuizStarted(std::string_view /*text1*/, std::string_view /*text2*/, std::int32_t /*value1*/,
                                 std::int32_t /*value2*/) {}
  virtual void ReportQuizFinished(std::string_view /*answerMode*/, std::string_view /*quizTitle*/,
                                  std::int32_t /*correct*/, std::int32_t /*total*/, float /*percent*/,
                                  std::int32_t /*wrong*/, std::int32_t /*value7*/, std::int32_t /*value8*/) {}

  // Lesson events; a blank item id sends nothing.
  virtual void ReportLessonOpened(std::string_view /*itemId*/, std::string_view /*title*/, std::string_view /*kind*/,
                                  std::int32_t /*length*/) {}
  virtual void ReportNextLessonOpened(std::string_view /*itemId*/, std::string_view /*nextItemId*/,
                                      std::string_view /*title*/, std::int32_t /*seconds*/) {}
  virtual void ReportLessonCompleted(std::string_view /*itemId*/, std::string_view /*title*/,
                                     std::string_view /*source*/, std::int32_t /*seconds*/) {}
  virtual void ReportLessonClosed(std::string_view /*itemId*/, std::string_view /*title*/, std::int32_t /*seconds*/,
                                  bool /*completed*/, std::string_view /*reason*/) {}

  // The last story slide was passed; a promotional link or route was followed.
  virtual void ReportStoriesCompleted() {}
  virtual void ReportPromoActionTaken() {}
};

}  // namespace velmora
