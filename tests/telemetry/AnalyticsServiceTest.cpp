/*
 * Checks what the analytics service and its SDK bridge record: event names, exact parameter text,
 * flushes, profile data and error reports. The tests call the service or the engine's log, then
 * read the recorded calls back through Events(), Calls() and CallSequence(). The bridge keeps its
 * activation and current screen for the whole process, apart from any one service object, so tests
 * clear the recorded calls or reset that state where it matters. The service runs without a usage
 * tracker except in the last test, which connects a real one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/core/PreferencesStore.h"
#include "engine/core/GameObject.h"
#include "telemetry/AnalyticsService.h"
#include "telemetry/UsageTimeTracker.h"
#include "telemetry/support/AnalyticsTest.h"

namespace velmora {
// The tests only pass its address around, as the service does.
struct UserRecord {};
}  // namespace velmora

namespace velmora::testing {
namespace {

// The base fixture is constructed before service_ and destroyed after it, so the service lives
// inside the fixture's setup. The null argument means no tracker is attached.
class AnalyticsServiceTest : public AnalyticsTest {
 protected:
  AnalyticsService service_{nullptr};
};

// One table row: the call to make and what must be recorded for it. The parameters are compared as
// text, so the order of the members counts as well as their values.
struct EventCase {
  const char* label;
  std::function<void(AnalyticsService&)> call;
  const char* name;
  const char* parameters;  // nullptr: an event without parameters
  bool flushed;
};

// Every event with the current screen "Home", as name and exact text.
TEST_F(AnalyticsServiceTest, EachOperationSendsItsEventWithItsParameterText) {
  // Optional values that are blank or zero leave their members out: a lesson opened with kind "  "
  // and length 0 sends neither. A negative time is kept as a member but raised to 0, so -5 seconds
  // is sent as "seconds":0.
  const EventCase cases[] = {
      {"sign-in", [](auto& s) { s.ReportSignIn("email"); }, "sign_in", R"({"method":"email"})", true},
      {"ui action", [](auto& s) { s.ReportUiAction("settings-button"); }, "ui",
       R"({"screen":"Home","action":"settings-button"})", false},
      {"toggle on", [](auto& s) { s.ReportToggle("sound", true); }, "ui",
       R"({"screen":"Home","state":"on","toggle":"sound"})", false},
      {"toggle off", [](auto& s) { s.ReportToggle("sound", false); }, "ui",
       R"({"screen":"Home","state":"off","toggle":"sound"})", false},
      {"item", [](auto& s) { s.ReportItemSelected("Row 3"); }, "ui", R"({"screen":"Home","selected_item":"Row 3"})",
       false},
      {"page", [](auto& s) { s.ReportPageSelected("Pager", "", 2); }, "ui",
       R"({"screen":"Home","container":"Pager","page_key":"","page_index":2})", false},
      {"session start", [](auto& s) { s.ReportSessionStart(); }, "session_start",
       R"({"app_version":215,"platform":"linuxplayer"})", false},
      {"session summary", [](auto& s) { s.ReportSessionSummary(100, 50, 20, 10, 5); }, "session_summary",
       R"({"session_seconds":100,"app_version":215,"platform":"linuxplayer","viewer_seconds":50,"quiz_seconds":20,)"
       R"("isolation_seconds":10,"package_seconds":5})",
       true},
      {"tool", [](auto& s) { s.ReportToolAction("isolate", "Femur.lt"); }, "tool",
       R"({"tool_action":"isolate","target":"Femur.lt"})", false},
      {"quiz start", [](auto& s) { s.ReportQuizStarted("names", "bones", 10, 3); }, "quiz_start",
       R"({"quiz_text_1":"names","quiz_text_2":"bones","quiz_value_1":10,"quiz_value_2":3})", false},
      {"quiz result", [](auto& s) { s.ReportQuizFinished("click", "Bones", 7, 10, 70.5f, 3, 1, 2); }, "quiz_result",
       R"({"answer_mode":"click","quiz_title":"Bones","correct":7,"total":10,"percent":70.5,"wrong":3,)"
       R"("quiz_value_7":1,"quiz_value_8":2})",
       false},
      {"quiz result, no questions", [](auto& s) {
         // A percentage of no questions is 0 / 0, which is NaN in floating point. JSON cannot
         // express NaN, so the expected text has 0 in its place.
         s.ReportQuizFinished("click", "", 0, 0, std::numeric_limits<float>::quiet_NaN(), 0, 0, 0);
       },
       "quiz_result",
       R"({"answer_mode":"click","quiz_title":"","correct":0,"total":0,"percent":0,"wrong":0,)"
       R"("quiz_value_7":0,"quiz_value_8":0})",
       false},
      {"lesson open", [](auto& s) { s.ReportLessonOpened("L1", "Heart", "video", 120); }, "lesson_open",
       R"({"item_id":"L1","title":"Heart","kind":"video","length":120,"lesson_screen":"Home"})", false},
      {"lesson open, no kind or length", [](auto& s) { s.ReportLessonOpened("L1", "Heart", "  ", 0); },
       "lesson_open", R"({"item_id":"L1","title":"Heart","lesson_screen":"Home"})", false},
      {"next lesson", [](auto& s) { s.ReportNextLessonOpened("L1", "L2", "Heart", 42); }, "lesson_next",
       R"({"item_id":"L1","title":"Heart","lesson_screen":"Home","next_item_id":"L2","seconds":42})", false},
      {"lesson complete, negative seconds", [](auto& s) { s.ReportLessonCompleted("L1", "Heart", "end", -5); },
       "lesson_complete", R"({"item_id":"L1","title":"Heart","lesson_screen":"Home","source":"end","seconds":0})",
       true},
      {"lesson close", [](auto& s) { s.ReportLessonClosed("L1", "Heart", 30, true, "back"); }, "lesson_close",
       R"({"item_id":"L1","title":"Heart","lesson_screen":"Home","seconds":30,"completed":true,"reason":"back"})",
       false},
      {"stories", [](auto& s) { s.ReportStoriesCompleted(); }, "stories_completed_215", nullptr, true},
      {"promo", [](auto& s) { s.ReportPromoActionTaken(); }, "promo_action_215", nullptr, true},
  };
  // No row reports a screen of its own, so this one stays current through the whole table and
  // appears in the rows that carry it.
  service_.ReportScreenShown("Home");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Drops the calls of the previous row, and before the first row the screen event and whatever
    // setup recorded. The counts below then belong to one operation.
    ClearCalls();
    c.call(service_);
    auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].at("name"), c.name);
    if (c.parameters == nullptr) {
      EXPECT_FALSE(events[0].contains("parameters"));
    } else {
      EXPECT_EQ(events[0].at("parameters"), c.parameters);
      // The text matched above must also be readable as parameters, which guards against a typing
      // slip in the expected string itself.
      EXPECT_NO_THROW(ParametersOf(events[0]));
    }
    auto sequence = CallSequence();
    // An operation that flushes leaves two calls, the event and then the flush. One that does not
    // leaves a single call, and the size check keeps index 1 from being read.
    EXPECT_EQ(sequence.size() == 2 && sequence[1] == "flush", c.flushed);
  }
}

TEST_F(AnalyticsServiceTest, HostileTextsStayValidJsonAndReadBackUnchanged) {
  // The texts cover quotes, backslashes, line ends, tabs, other control characters, letters
  // outside ASCII and text that looks like JSON itself.
  const std::string texts[] = {
      "say \"hi\"",       "C:\\path\\",        "two\nlines\r\n", "tab\there",
      "bell\x07 nul-ish\x01 unit\x1f", "Плечевая кость «левая»", "\\\"",     "{\"injected\":1}",
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(text);
    ClearCalls();
    // Comes first because the lesson event below takes its lesson_screen from the current screen,
    // which puts the same text through that path too.
    service_.ReportScreenShown(text);
    service_.ReportLessonClosed(text, text, 1, false, text);
    service_.ReportQuizFinished(text, text, 1, 2, 50.0f, 1, 0, 0);
    auto events = Events();
    ASSERT_EQ(events.size(), 3u);
    auto screen = ParametersOf(events[0]);
    EXPECT_EQ(screen.at("screen"), text);
    auto lesson = ParametersOf(events[1]);
    EXPECT_EQ(lesson.at("item_id"), text);
    EXPECT_EQ(lesson.at("title"), text);
    EXPECT_EQ(lesson.at("lesson_screen"), text);
    EXPECT_EQ(lesson.at("reason"), text);
    // The six are item_id, title, lesson_screen, seconds, completed and reason. A text that closed
    // its own quotes could add a seventh and still parse.
    EXPECT_EQ(lesson.size(), 6u) << "no member may break out of its text";
    auto quiz = ParametersOf(events[2]);
    EXPECT_EQ(quiz.at("quiz_title"), text);
  }
  // Backslash first, then the quote: one of each becomes three backslashes and a quote.
  EXPECT_EQ(AnalyticsSdkBridge::EscapeJson("\\\""), "\\\\\\\"");
}

TEST_F(AnalyticsServiceTest, ScreenEventsCarryThePreviousScreen) {
  // Sent before any screen was reported, to show that an action does not need one.
  service_.ReportUiAction("early");
  service_.ReportScreenShown("Home");
  // A blank name sends nothing and leaves the current screen alone, so the five calls of this test
  // give four events.
  service_.ReportScreenShown("   ");
  service_.ReportScreenShown("Home");
  service_.ReportScreenShown("Settings");
  auto events = Events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].at("parameters"), R"({"screen":"","action":"early"})");
  EXPECT_EQ(events[1].at("parameters"), R"({"screen":"Home"})");
  // Reporting the same screen again is not filtered out: the event is sent and names Home as its
  // own predecessor.
  EXPECT_EQ(events[2].at("parameters"), R"({"screen":"Home","previous_screen":"Home"})");
  EXPECT_EQ(events[3].at("parameters"), R"({"screen":"Settings","previous_screen":"Home"})");
  EXPECT_EQ(AnalyticsSdkBridge::CurrentScreen(), "Settings");
}

TEST_F(AnalyticsServiceTest, BlankInputsThatSendNothing) {
  // Each lesson call here has a blank first argument, the id of the lesson it is about. Blanks
  // such as a space or a tab count as missing, and the other arguments do not rescue the event.
  service_.ReportLessonOpened(" ", "t", "k", 1);
  service_.ReportNextLessonOpened("", "n", "t", 1);
  service_.ReportLessonCompleted("\t", "t", "s", 1);
  service_.ReportLessonClosed("", "t", 1, true, "r");
  service_.SetUserId("");
  service_.SetUserProfile(nullptr);
  EXPECT_TRUE(Events().empty());
  EXPECT_TRUE(Calls("profile_id").empty());
  EXPECT_TRUE(Calls("profile").empty());
}

TEST_F(AnalyticsServiceTest, ProfileIdAndProfileUpdate) {
  // Fixes the language so that the profile attributes compared below do not depend on the machine
  // running the test.
  engine::Application::SetSystemLanguageOverride(engine::SystemLanguage::Russian);
  UserRecord account;
  // Unlike a lesson id, a user id made of blanks is passed on as it is.
  service_.SetUserId("  ");
  service_.SetUserId("user-7");
  service_.SetUserProfile(&account);
  service_.ClearUserId();
  auto ids = Calls("profile_id");
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(ids[0].at("id"), "  ");
  EXPECT_EQ(ids[1].at("id"), "user-7");
  // Clearing is recorded as a profile_id call with a null id, which makes it the third after the
  // two set above.
  EXPECT_TRUE(ids[2].at("id").is_null());
  auto profiles = Calls("profile");
  ASSERT_EQ(profiles.size(), 1u);
  EXPECT_EQ(profiles[0].at("attributes"), (nlohmann::json{{"app_version", 215}, {"system_language", "Russian"}}));
  auto sequence = CallSequence();
  // The calls end with the profile, its flush and the profile_id from ClearUserId(), so the flush
  // is second from the end. Another call added after the profile update would shift this index.
  EXPECT_EQ(sequence[sequence.size() - 2], "flush") << "the profile update is uploaded at once";
}

TEST_F(AnalyticsServiceTest, ActivationWritesTheFirstLaunchMarkerOnce) {
  EXPECT_TRUE(AnalyticsSdkBridge::IsActivated());
  EXPECT_EQ(engine::PlayerPrefs::GetInt(AnalyticsSdkBridge::kFirstLaunchKey), 1);
  // A further service in the same process must not activate again; the count of activations below
  // covers it.
  AnalyticsService second(nullptr);
  // Reading the marker after a restart shows that it reached the stored preferences and was not
  // just held in memory.
  RestartEngine();
  EXPECT_EQ(engine::PlayerPrefs::GetInt(AnalyticsSdkBridge::kFirstLaunchKey), 1) << "saved at once";
  // Plays the part of a new process: the bridge forgets that it was activated, while the marker
  // stays in the preferences. The next service therefore activates again, now with launched_before
  // true.
  AnalyticsSdkBridge::ResetProcessState();
  AnalyticsService relaunched(nullptr);
  auto activations = Calls("activate");
  // Three services were built, but the second found the bridge already active.
  ASSERT_EQ(activations.size(), 2u) << "once per process";
  EXPECT_EQ(activations[0].at("launched_before"), false);
  EXPECT_EQ(activations[1].at("launched_before"), true);
}

TEST_F(AnalyticsServiceTest, EngineErrorsAndExceptionsBecomeErrorReportsWithoutTheirText) {
  // Warnings and plain messages produce no report, so the six log calls of this test give four
  // errors.
  engine::Debug::LogWarning("just a warning");
  engine::Debug::Log("plain");
  engine::Debug::LogError("disk full");
  engine::Debug::LogException(std::runtime_error("boom"));
  // What leaves the machine holds no text of the message at all: neither
  // what the redaction takes out nor what it lets through.
  engine::Debug::LogError("GET https://api.example/exists?email=anna@mail.org failed | Body: {\"user\":\"anna\"}");
  engine::Debug::LogError(R"({"message":"{\"password\":\"hunter2\"}"} for jane%40example.com)");
  auto errors = Calls("error");
  ASSERT_EQ(errors.size(), 4u);
  const std::pair<std::string_view, std::string_view> expected[] = {
      {AnalyticsSdkBridge::kErrorGroup, AnalyticsSdkBridge::kErrorCode},
      {AnalyticsSdkBridge::kExceptionGroup, AnalyticsSdkBridge::kExceptionCode},
      {AnalyticsSdkBridge::kErrorGroup, AnalyticsSdkBridge::kErrorCode},
      {AnalyticsSdkBridge::kErrorGroup, AnalyticsSdkBridge::kErrorCode},
  };
  for (std::size_t i = 0; i < errors.size(); ++i) {
    EXPECT_EQ(errors[i].at("group"), expected[i].first) << i;
    EXPECT_EQ(errors[i].at("code"), expected[i].second) << i;
    EXPECT_FALSE(errors[i].contains("message")) << i;
    // Fragments of the messages logged above. The whole report is searched as text, so a leak
    // under an unexpected member name is found too.
    for (const char* text : {"disk", "boom", "anna", "example", "password", "hunter2"}) {
      EXPECT_EQ(errors[i].dump().find(text), std::string::npos) << i << ": " << text;
    }
  }
  const auto sequence = CallSequence();
  // The first "error" is the disk message, and the call right after it must be the exception's.
  // Had the plain error flushed as well, a "flush" would stand there and the check below would
  // fail.
  const auto exception = std::find(sequence.begin(), sequence.end(), "error") + 1;
  ASSERT_LT(exception + 1, sequence.end());
  EXPECT_EQ(*exception, "error");
  EXPECT_EQ(*(exception + 1), "flush") << "the exception flushed";
}

TEST_F(AnalyticsServiceTest, DesktopHasNoAnalyticsIdentifierAndAnswersAtOnce) {
  auto task = AnalyticsSdkBridge::RequestAnalyticsIdentifierAsync(3000);
  // No frame has run since the request, so the task must already be complete when it is returned.
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Result(), std::optional<std::string>(""));
}

TEST_F(AnalyticsServiceTest, TimerSwitchesAndTheUserMarkReachTheTracker) {
  // The two objects need each other: the service takes the tracker in its constructor, so the
  // tracker is made first and receives the service afterwards through Init().
  auto tracker = engine::GameObject::Create("UsageTimeTracker")->AddComponent<UsageTimeTracker>();
  auto service = std::make_shared<AnalyticsService>(tracker);
  tracker->Init(service);
  // Pairs each switch with the timer it must control, so that two switches wired to each other's
  // timers would be noticed.
  const std::pair<void (AnalyticsService::*)(bool), int> switches[] = {
      {&AnalyticsService::SetViewerActive, UsageTimeTracker::kViewerTimer},
      {&AnalyticsService::SetQuizActive, UsageTimeTracker::kQuizTimer},
      {&AnalyticsService::SetIsolationActive, UsageTimeTracker::kIsolationTimer},
      {&AnalyticsService::SetPackageModeActive, UsageTimeTracker::kPackageTimer},
  };
  for (auto [operation, index] : switches) {
    ((*service).*operation)(true);
    // Looks at every timer, not just the expected one. Each round ends by switching its timer off,
    // so the next round also shows that the previous timer stopped.
    for (int other = 0; other < UsageTimeTracker::kTimerCount; ++other) {
      EXPECT_EQ(tracker->IsRunning(other), other == index) << "timer " << other;
    }
    ((*service).*operation)(false);
  }
  EXPECT_TRUE(Events().empty()) << "the switches send no event";
  // Neither Init() nor the switches sent an event; this call alone brings out the session start.
  service->MarkUserIdentified();
  auto events = Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].at("name"), "session_start");
}

}  // namespace
}  // namespace velmora::testing
