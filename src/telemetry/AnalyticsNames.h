/*
 * Supplies the text constants from which AnalyticsService and AnalyticsSdkBridge build analytics
 * events. Event constants become the name handed to SendEvent or, for the prefixes, the front part
 * of a name; member constants become keys of the JSON parameter text. Keys are joined into that
 * text without escaping, so a constant used as a key must hold no quote, backslash or control
 * character. The views refer to string literals, which live as long as the program, so they can be
 * passed on without a copy.
 */
#pragma once

#include <string_view>

// The fixed names of the analytics events and their parameter members. A
// member that two events share is one constant.
namespace velmora::analytics_names {

// Events.
inline constexpr std::string_view kSignInEvent = "sign_in";
// Shared by plain actions, toggles, item selections and page selections; the members that are
// present tell them apart.
inline constexpr std::string_view kUiEvent = "ui";
inline constexpr std::string_view kScreenEvent = "screen";
inline constexpr std::string_view kSessionStartEvent = "session_start";
inline constexpr std::string_view kSessionSummaryEvent = "session_summary";
inline constexpr std::string_view kToolEvent = "tool";
inline constexpr std::string_view kQuizStartEvent = "quiz_start";
inline constexpr std::string_view kQuizResultEvent = "quiz_result";
inline constexpr std::string_view kLessonOpenEvent = "lesson_open";
inline constexpr std::string_view kNextLessonEvent = "lesson_next";
inline constexpr std::string_view kLessonCompleteEvent = "lesson_complete";
inline constexpr std::string_view kLessonCloseEvent = "lesson_close";
// Followed by the app version number.
inline constexpr std::string_view kStoriesCompletedPrefix = "stories_completed_";
// Completed by the app version number as well, so each version reports under its own event name.
inline constexpr std::string_view kPromoActionPrefix = "promo_action_";

// Members.
inline constexpr std::string_view kMethod = "method";
inline constexpr std::string_view kScreen = "screen";
inline constexpr std::string_view kPreviousScreen = "previous_screen";
inline constexpr std::string_view kAction = "action";
inline constexpr std::string_view kState = "state";
inline constexpr std::string_view kToggle = "toggle";
inline constexpr std::string_view kSelectedItem = "selected_item";
inline constexpr std::string_view kContainer = "container";
inline constexpr std::string_view kPageKey = "page_key";
inline constexpr std::string_view kPageIndex = "page_index";
// The bridge's kVersionAttribute spells the same word separately for the profile update, so
// changing this constant leaves that key as it is.
inline constexpr std::string_view kAppVersion = "app_version";
inline constexpr std::string_view kPlatform = "platform";
inline constexpr std::string_view kSessionSeconds = "session_seconds";
inline constexpr std::string_view kViewerSeconds = "viewer_seconds";
inline constexpr std::string_view kQuizSeconds = "quiz_seconds";
inline constexpr std::string_view kIsolationSeconds = "isolation_seconds";
inline constexpr std::string_view kPackageSeconds = "package_seconds";
inline constexpr std::string_view kToolAction = "tool_action";
inline constexpr std::string_view kTarget = "target";
inline constexpr std::string_view kQuizText1 = "quiz_text_1";
inline constexpr std::string_view kQuizText2 = "quiz_text_2";
inline constexpr std::string_view kQuizValue1 = "quiz_value_1";
inline constexpr std::string_view kQuizValue2 = "quiz_value_2";
inline constexpr std::string_view kAnswerMode = "answer_mode";
inline constexpr std::string_view kQuizTitle = "quiz_title";
inline constexpr std::string_view kCorrect = "correct";
inline constexpr std::string_view kTotal = "total";
inline constexpr std::string_view kPercent = "percent";
inline constexpr std::string_view kWrong = "wrong";
// This and the next key carry the last two integers of the quiz result, sent as given.
inline constexpr std::string_view kQuizValue7 = "quiz_value_7";
inline constexpr std::string_view kQuizValue8 = "quiz_value_8";
inline constexpr std::string_view kItemId = "item_id";
inline constexpr std::string_view kTitle = "title";
inline constexpr std::string_view kKind = "kind";
inline constexpr std::string_view kLength = "length";
// Lesson events carry the current screen under this key, not under kScreen.
inline constexpr std::string_view kLessonScreen = "lesson_screen";
inline constexpr std::string_view kNextItemId = "next_item_id";
inline constexpr std::string_view kSeconds = "seconds";
inline constexpr std::string_view kSource = "source";
// Written as a bare JSON true or false, not as a quoted word.
inline constexpr std::string_view kCompleted = "completed";
inline constexpr std::string_view kReason = "reason";

// The two words of a toggle's state.
inline constexpr std::string_view kOnWord = "on";
inline constexpr std::string_view kOffWord = "off";

}  // namespace velmora::analytics_names
