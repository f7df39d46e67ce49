/*
 * Translates the application's analytics calls into event names and JSON parameter texts and hands
 * them to AnalyticsSdkBridge. Most events are joined by the local Parameters builder; lesson
 * events give their own members to the bridge as a fragment, and the bridge adds the common ones.
 * Screen events update the current screen kept in the bridge, which later UI and lesson events
 * read, so the order of calls decides which screen they name. Sign-ins, session summaries,
 * completed lessons and the version-named events are flushed at once, while the others wait for a
 * later flush. Timer switches and the identified mark go to the optional tracker and send no event
 * from here.
 */
#include "telemetry/AnalyticsService.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/host/AppConstants.h"
#include "engine/core/Text.h"
#include "engine/core/TextNumber.h"
#include "telemetry/AnalyticsNames.h"
#include "telemetry/AnalyticsSdkBridge.h"
#include "telemetry/UsageTimeTracker.h"

namespace velmora {

namespace {

using namespace analytics_names;

// A JSON object joined member by member from fixed names and values.
class Parameters {
 public:
  // For values that come from outside: the value is escaped and quoted, while the name is taken as
  // it is.
  Parameters& Text(std::string_view name, std::string_view value) {
    return Raw(name, "\"" + AnalyticsSdkBridge::EscapeJson(value) + "\"");
  }
  // Writes a bare JSON number; 32-bit arguments widen to 64 bits without loss.
  Parameters& Integer(std::string_view name, std::int64_t value) {
    return Raw(name, engine::text::ToInvariantString(value));
  }
  // The value must already be valid JSON, such as a number, true, or a quoted and escaped text.
  // Members appear in call order, and a repeated name is not detected.
  Parameters& Raw(std::string_view name, std::string_view value) {
    // The comma goes in front of every member but the first, so the text never ends in one and
    // needs no trimming.
    if (!members_.empty()) members_ += ',';
    members_ += '"';
    members_ += name;
    members_ += "\":";
    members_ += value;
    // Allows chained calls. On a temporary Parameters() the reference is valid only to the end of
    // the full expression, so Object() has to be called in the same statement.
    return *this;
  }
  // The members without braces (the extra fragment of the lesson events).
  const std::string& Members() const { return members_; }
  // Without any members this gives {}, which is still a valid object.
  std::string Object() const { return "{" + members_ + "}"; }

 private:
  std::string members_;
};

// Keeps a negative duration out of the lesson events: -5 becomes 0, and 12 stays 12. The session
// summary does not use it and sends its seconds as given.
std::int64_t Clamped(std::int64_t value) { return std::max<std::int64_t>(0, value); }

// A NaN or infinite percentage would not be JSON; it counts as 0.
std::string PercentText(float percent) {
  // Only the not-finite values are replaced; a finite percentage is not limited to a range such as
  // 0 to 100.
  return engine::text::ToInvariantString(std::isfinite(percent) ? percent : 0.0f);
}

// An event without parameters named by the prefix and the app version number, uploaded at once.
void SendVersionEvent(std::string_view prefix) {
  // With version number 120 the prefix stories_completed_ gives the event name
  // stories_completed_120. The number is part of the name, so no parameters are sent.
  AnalyticsSdkBridge::SendEventNamed(std::string(prefix) +
                                     engine::text::ToInvariantString(AppConstants::GetAppVersionNumberCached()));
  AnalyticsSdkBridge::FlushEvents();
}

}  // namespace

// The tracker is an optional dependency and may be null, so each use of it below is guarded.
AnalyticsService::AnalyticsService(std::shared_ptr<UsageTimeTracker> tracker) : tracker_(std::move(tracker)) {
  // Done in the constructor so that the activation is recorded before the first event this object
  // sends. Creating a second service is harmless to the record, as the bridge activates once per
  // process.
  AnalyticsSdkBridge::ActivateAnalytics();
}

void AnalyticsService::SetUserId(std::string_view userId) {
  // An empty id is ignored and does not clear the profile; only ClearUserId does that.
  if (userId.empty()) return;
  AnalyticsSdkBridge::SetProfileId(userId);
}

void AnalyticsService::ClearUserId() { AnalyticsSdkBridge::ClearProfileId(); }

void AnalyticsService::SetUserProfile(const UserRecord* account) {
  if (account == nullptr) return;
  // The bridge flushes after the profile update.
  AnalyticsSdkBridge::ReportUserProfile(account);
}

void AnalyticsService::ReportSignIn(std::string_view method) {
  AnalyticsSdkBridge::SendEvent(kSignInEvent, Parameters().Text(kMethod, method).Object());
  AnalyticsSdkBridge::FlushEvents();
}

void AnalyticsService::ReportUiAction(std::string_view action) {
  // The screen member is always written here, as an empty text when no screen has been reported
  // yet. Screen and lesson events leave the corresponding member out instead.
  AnalyticsSdkBridge::SendEvent(
      kUiEvent, Parameters().Text(kScreen, AnalyticsSdkBridge::CurrentScreen()).Text(kAction, action).Object());
}

void AnalyticsService::ReportScreenShown(std::string_view screenName) {
  // Returning before the state is touched keeps the last real screen name as the current one.
  if (engine::text::IsBlank(screenName)) return;
  // Has to be a copy: CurrentScreen returns a reference into the state, which the next line
  // overwrites, and previous_screen would then repeat the new name.
  std::string previous = AnalyticsSdkBridge::CurrentScreen();
  AnalyticsSdkBridge::SetCurrentScreen(std::string(screenName));
  Parameters parameters;
  parameters.Text(kScreen, screenName);
  // Left out for the first screen of the process. Showing A and then B sends screen A alone, then
  // screen B with previous_screen A; showing B again sends B as both.
  if (!engine::text::IsBlank(previous)) parameters.Text(kPreviousScreen, previous);
  AnalyticsSdkBridge::SendEvent(kScreenEvent, parameters.Object());
}

void AnalyticsService::ReportToggle(std::string_view name, bool on) {
  // The state travels as the word on or off, not as a JSON boolean, unlike the completed member of
  // a closed lesson.
  AnalyticsSdkBridge::SendEvent(kUiEvent, Parameters()
                                              .Text(kScreen, AnalyticsSdkBridge::CurrentScreen())
                                              .Text(kState, on ? kOnWord : kOffWord)
                                              .Text(kToggle, name)
                                              .Object());
}

void AnalyticsService::ReportItemSelected(std::string_view itemName) {
  AnalyticsSdkBridge::SendEvent(
      kUiEvent,
      Parameters().Text(kScreen, AnalyticsSdkBridge::CurrentScreen()).Text(kSelectedItem, itemName).Object());
}

void AnalyticsService::ReportPageSelected(std::string_view containerName, std::string_view pageKey,
                                          std::int32_t pageIndex) {
  // The index is sent as given, so a negative one is neither dropped nor raised to 0.
  AnalyticsSdkBridge::SendEvent(kUiEvent, Parameters()
                                              .Text(kScreen, AnalyticsSdkBridge::CurrentScreen())
                                              .Text(kContainer, containerName)
                                              .Text(kPageKey, pageKey)
                                              .Integer(kPageIndex, pageIndex)
                                              .Object());
}

void AnalyticsService::MarkUserIdentified() {
  // Without a tracker the mark is lost; it is not kept for later.
  if (tracker_) tracker_->MarkIdentified();
}

void AnalyticsService::ReportSessionStart() {
  // Not flushed here: the event waits in the log until some other call flushes.
  AnalyticsSdkBridge::SendEvent(kSessionStartEvent,
                                Parameters()
                                    .Integer(kAppVersion, AppConstants::GetAppVersionNumberCached())
                                    .Text(kPlatform, AnalyticsSdkBridge::GetPlatformName())
                                    .Object());
}

void AnalyticsService::ReportSessionSummary(std::int64_t sessionSeconds, std::int64_t viewerSeconds,
                                            std::int64_t quizSeconds, std::int64_t isolationSeconds,
                                            std::int64_t packageSeconds) {
  // The durations are measured by the caller; this method only writes them. The version and
  // platform are repeated from the session start, so the summary can be read on its own.
  AnalyticsSdkBridge::SendEvent(kSessionSummaryEvent,
                                Parameters()
                                    .Integer(kSessionSeconds, sessionSeconds)
                                    .Integer(kAppVersion, AppConstants::GetAppVersionNumberCached())
                                    .Text(kPlatform, AnalyticsSdkBridge::GetPlatformName())
                                    .Integer(kViewerSeconds, viewerSeconds)
                                    .Integer(kQuizSeconds, quizSeconds)
                                    .Integer(kIsolationSeconds, isolationSeconds)
                                    .Integer(kPackageSeconds, packageSeconds)
                                    .Object());
  // Uploads the summary at once, together with earlier events that are still waiting, such as the
  // session start.
  AnalyticsSdkBridge::FlushEvents();
}

void AnalyticsService::ReportToolAction(std::string_view action, std::string_view target) {
  AnalyticsSdkBridge::SendEvent(kToolEvent, Parameters().Text(kToolAction, action).Text(kTarget, target).Object());
}

void AnalyticsService::ToggleTimer(int index, bool on) {
  // The four activity switches below all pass through here, so this one check covers a missing
  // tracker for each of them.
  if (tracker_) tracker_->ToggleActivityTimer(index, on);
}

// Each switch differs only in its timer index; the indices belong to UsageTimeTracker and must
// stay in step with its timers.
void AnalyticsService::SetViewerActive(bool active) { ToggleTimer(UsageTimeTracker::kViewerTimer, active); }
void AnalyticsService::SetQuizActive(bool active) { ToggleTimer(UsageTimeTracker::kQuizTimer, active); }
void AnalyticsService::SetIsolationActive(bool active) { ToggleTimer(UsageTimeTracker::kIsolationTimer, active); }
void AnalyticsService::SetPackageModeActive(bool active) { ToggleTimer(UsageTimeTracker::kPackageTimer, active); }

void AnalyticsService::ReportQuizStarted(std::string_view text1, std::string_view text2, std::int32_t value1,
                                         std::int32_t value2) {
  AnalyticsSdkBridge::SendEvent(kQuizStartEvent, Parameters()
                                                     .Text(kQuizText1, text1)
                                                     .Text(kQuizText2, text2)
                                                     .Integer(kQuizValue1, value1)
                                                     .Integer(kQuizValue2, value2)
                                                     .Object());
}

void AnalyticsService::ReportQuizFinished(std::string_view answerMode, std::string_view quizTitle,
                                          std::int32_t correct, std::int32_t total, float percent,
                                          std::int32_t wrong, std::int32_t value7, std::int32_t value8) {
  // Correct, total, percent and wrong are independent arguments that are not checked against each
  // other: 7 of 10 with 70 percent and 3 wrong is consistent only because the caller passed it so.
  AnalyticsSdkBridge::SendEvent(kQuizResultEvent, Parameters()
                                                      .Text(kAnswerMode, answerMode)
                                                      .Text(kQuizTitle, quizTitle)
                                                      .Integer(kCorrect, correct)
                                                      .Integer(kTotal, total)
                                                      .Raw(kPercent, PercentText(percent))
                                                      .Integer(kWrong, wrong)
                                                      .Integer(kQuizValue7, value7)
                                                      .Integer(kQuizValue8, value8)
                                                      .Object());
}

void AnalyticsService::ReportLessonOpened(std::string_view itemId, std::string_view title, std::string_view kind,
                                          std::int32_t length) {
  // A lesson event without an item id could not be assigned to a lesson, so nothing is sent; the
  // other lesson events below keep the same rule.
  if (engine::text::IsBlank(itemId)) return;
  // The empty last argument adds no extra members. Kind and length are passed only by this lesson
  // event.
  AnalyticsSdkBridge::SendEvent(kLessonOpenEvent, AnalyticsSdkBridge::BuildLessonParameters(itemId, title, kind,
                                                                                            length, {}));
}

void AnalyticsService::ReportNextLessonOpened(std::string_view itemId, std::string_view nextItemId,
                                              std::string_view title, std::int32_t seconds) {
  if (engine::text::IsBlank(itemId)) return;
  Parameters extra;
  // The next item's id is not checked for blank and is written as an empty text if there is none.
  extra.Text(kNextItemId, nextItemId).Integer(kSeconds, Clamped(seconds));
  // The empty kind and the length 0 make the bridge leave both members out. The fragment is passed
  // as a view into extra, which outlives the call.
  AnalyticsSdkBridge::SendEvent(kNextLessonEvent,
                                AnalyticsSdkBridge::BuildLessonParameters(itemId, title, {}, 0, extra.Members()));
}

void AnalyticsService::ReportLessonCompleted(std::string_view itemId, std::string_view title,
                                             std::string_view source, std::int32_t seconds) {
  if (engine::text::IsBlank(itemId)) return;
  Parameters extra;
  // With source menu and -3 seconds the fragment is "source":"menu","seconds":0, and the bridge
  // puts it after the item id, the title and any current screen.
  extra.Text(kSource, source).Integer(kSeconds, Clamped(seconds));
  AnalyticsSdkBridge::SendEvent(kLessonCompleteEvent,
                                AnalyticsSdkBridge::BuildLessonParameters(itemId, title, {}, 0, extra.Members()));
  // Among the lesson events only a completion is flushed at once; opening, moving on and closing
  // wait.
  AnalyticsSdkBridge::FlushEvents();
}

void AnalyticsService::ReportLessonClosed(std::string_view itemId, std::string_view title, std::int32_t seconds,
                                          bool completed, std::string_view reason) {
  if (engine::text::IsBlank(itemId)) return;
  Parameters extra;
  // Completed goes through Raw to become a JSON boolean; Text would turn it into a quoted word.
  // The reason comes from the caller and is therefore escaped.
  extra.Integer(kSeconds, Clamped(seconds)).Raw(kCompleted, completed ? "true" : "false").Text(kReason, reason);
  AnalyticsSdkBridge::SendEvent(kLessonCloseEvent,
                                AnalyticsSdkBridge::BuildLessonParameters(itemId, title, {}, 0, extra.Members()));
}

// Nothing here remembers an earlier call, so calling it twice sends and uploads the event twice.
void AnalyticsService::ReportStoriesCompleted() { SendVersionEvent(kStoriesCompletedPrefix); }

void AnalyticsService::ReportPromoActionTaken() { SendVersionEvent(kPromoActionPrefix); }

}  // namespace velmora
