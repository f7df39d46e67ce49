// Every screen of the full application in a real window, in every shipped
// language: Russian and English at a wide and a narrow window, Spanish,
// Turkish and German at the wide one. Each screen is opened by its name (as
// the application opens any screen), drawn, and what the user can read is
// audited: no raw keys, no structure keys, no unresolved placeholders, no
// text of another language, no texts drawn over each other, none that
// leaves its parent or does not fit its box. The screens are split into
// groups, one test per language, size and group, so that ctest runs them in
// parallel. With VELMORA_SCREENSHOT_DIR set, every screen is also written
// there as screens-<language>-<size>-<screen>.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backend/BackendRecords.h"
#include "engine/core/Application.h"
#include "engine/desktop/DesktopTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/TextField.h"
#include "home/HomeScreenView.h"
#include "home/LoadingScreenArgs.h"
#include "lesson_screen/LessonScreenView.h"
#include "main_viewer/MainViewerView.h"
#include "quiz/QuizRecords.h"
#include "root/ApplicationScreens.h"
#include "root/FullApplicationScene.h"
#include "root/ScreenTextAudit.h"
#include "settings_tools/search/SearchScreenView.h"
#include "ui/localization/ILocalizationService.h"
#include "ui/layout/WindowButtons.h"
#include "ui/navigation/NavigationService.h"
#include "ui/screens/ScreenRegistry.h"
#include "ui/status/IStatusPanel.h"
#include "ui/status/StatusPanelService.h"

namespace velmora {
namespace {

using testing::ScreenTextAudit;

// What a step of a visit can do on the running application.
class Screen {
 public:
  virtual ~Screen() = default;
  virtual engine::Container& Container() = 0;
  // The document of the screen on top of the history.
  virtual std::shared_ptr<engine::ui::VisualElement> Top() = 0;
  virtual void Frames(int count) = 0;
  // Picks the first home search result of the query: the viewer opens on
  // the content the result belongs to.
  void OpenFirstHomeResult(const std::string& query) {
    Type(HomeScreenView::Names::SearchField, query);
    auto row = Top()->Q<engine::ui::Button>({}, HomeScreenView::Classes::ResultRow);
    ASSERT_NE(row, nullptr);
    row->Clicked().Invoke();
    ASSERT_TRUE(WaitForScreen("MainViewerView"));
    // The first start's gesture tutorial covers the viewer.
    Click(MainViewerView::Names::GestureClose);
  }
  virtual bool WaitForScreen(const std::string& name) = 0;
  // Runs frames until the condition holds (false after the limit).
  virtual bool WaitFor(const std::function<bool()>& condition, double seconds) = 0;
  // Clicks the named button of the top screen, as the user would.
  void Click(std::string_view name) {
    auto top = Top();
    ASSERT_NE(top, nullptr) << "no screen to click on";
    auto button = top->Q<engine::ui::Button>(name);
    ASSERT_NE(button, nullptr) << name;
    button->Clicked().Invoke();
    Frames(2);
  }
  // Types into the named field of the top screen, as the user would.
  void Type(std::string_view field, const std::string& text) {
    auto top = Top();
    ASSERT_NE(top, nullptr) << "no screen to type into";
    auto input = top->Q<engine::ui::TextField>(field);
    ASSERT_NE(input, nullptr) << field;
    input->SetValue(text);
    Frames(2);
  }
};

// A state of a screen the user meets, audited after the screen's own.
struct Step {
  const char* label;
  std::function<void(Screen&)> act;
  bool panel = false;  // a panel is up and stays up for the audit
  const char* shows = "";  // the screen the step leads to, waited for
  bool narrated = false;   // plays the lesson's narration (see NarratedCase)
};

// A screen as the test opens it: its registered name, the arguments it is
// opened with, the screen that is shown in the end (a loading screen leads
// on to the screen it loads for) and further states.
struct ScreenVisit {
  ScreenVisit(const char* name, std::function<ScreenArgs()> args = {}, std::string shows = {},
              std::vector<Step> steps = {})
      : name(name), args(std::move(args)), shows(std::move(shows)), steps(std::move(steps)) {}
  std::string name;
  std::function<ScreenArgs()> args;  // none: no arguments
  std::string shows;                 // empty: the screen itself
  std::vector<Step> steps;
};

IStatusPanel& Status(Screen& screen) { return *screen.Container().Resolve<IStatusPanel>(); }

// The status panel's notices and dialogs over a screen.
std::vector<Step> PanelSteps() {
  return {
      {"no-connection", [](Screen& s) { Status(s).ShowNoConnection(); }, true},
      {"message", [](Screen& s) { Status(s).ShowMessage(""); }, true},
      {"error", [](Screen& s) { Status(s).ShowError(""); }, true},
      {"confirm", [](Screen& s) { Status(s).ConfirmAsync().Forget(); }, true},
      {"busy",
       [](Screen& s) {
         Status(s).HideStatus();
         Status(s).ShowBusy("");
       },
       true},
  };
}

// A lesson as it plays: the narration starts, then the user pauses it and
// steps from cue to cue; each cue's structure is framed with its card (the structure's name
// over its identifier) on the 3D view, which the audit then reads.
bool CueCardShown(Screen& s) {
  auto top = s.Top();
  auto card = top ? top->Q(LessonScreenView::kCueCaptionPanel) : nullptr;
  return card && card->IsDisplayedInHierarchy();
}

// `cues`: the first cues of the lesson, each linking one structure.
std::vector<Step> LessonPlaybackSteps(int cues) {
  std::vector<Step> steps = {{"playing",
                              [](Screen& s) {
                                s.Click(LessonScreenView::kPlayButton);
                                auto pause = [&] {
                                  auto top = s.Top();
                                  auto button = top ? top->Q(LessonScreenView::kPauseButton) : nullptr;
                                  return button && button->IsDisplayedInHierarchy();
                                };
                                EXPECT_TRUE(s.WaitFor(pause, 20.0)) << "the narration plays";
                              },
                              false, "", true}};
  static const std::vector<std::string> labels = [] {
    std::vector<std::string> names;
    for (int i = 1; i <= 8; ++i) names.push_back("cue-" + std::to_string(i));
    return names;
  }();
  for (int i = 0; i < cues && i < static_cast<int>(labels.size()); ++i) {
    steps.push_back({labels[i].c_str(),
                     [](Screen& s) {
                       // Paused, the narration stays on the cue while the audit looks.
                       auto top = s.Top();
                       auto pause = top ? top->Q(LessonScreenView::kPauseButton) : nullptr;
                       if (pause && pause->IsDisplayedInHierarchy()) s.Click(LessonScreenView::kPauseButton);
                       s.Click(LessonScreenView::kNextCueButton);
                       EXPECT_TRUE(s.WaitFor([&] { return CueCardShown(s); }, 5.0)) << "the cue's card is shown";
                     },
                     false, "", true});
  }
  return steps;
}

QuizResult SampleResult() {
  QuizResult result;
  result.Id = "result-1";
  result.Subject.Title = "Biceps brachii.rt, Humerus.lt";
  result.Correct = 3;
  result.Total = 5;
  result.ElapsedSeconds = 75;
  return result;
}

struct Group {
  const char* name;
  std::vector<ScreenVisit> screens;
};

BannerResponse SampleBanner() {
  BannerResponse banner;
  banner.Id = "7";
  banner.Title = "Velmora";
  banner.Text = "Velmora";
  banner.Closable = true;
  banner.HasAction = true;
  banner.ActionUrl = "https://velmora.app/news";
  return banner;
}

const std::vector<Group>& Groups() {
  // Small groups: each test starts the application once and stays short.
  static const std::vector<Group> groups = {
      {"home",
       {{"HomeScreenView", {}, {},
         {{"search", [](Screen& s) { s.Type(HomeScreenView::Names::SearchField, "hum"); }},
          {"search-nothing", [](Screen& s) { s.Type(HomeScreenView::Names::SearchField, "qqqq"); }},
          {"result-opened", [](Screen& s) { s.OpenFirstHomeResult("humerus"); }}}}}},
      {"search",
       {{"BannerView", [] { return ScreenArgs{SampleBanner()}; }},
        {"SettingsScreenView"},
        {"SearchScreenView", {}, {},
         {{"results", [](Screen& s) { s.Type(SearchScreenView::Names::Field, "hum"); }},
          {"nothing", [](Screen& s) { s.Type(SearchScreenView::Names::Field, "qqqq"); }}}}}},
      {"tools", {{"GalleryView"}, {"SelfUpdateView"}, {"TutorialView"}}},
      {"viewer",
       {{"LoadingScreenView", [] { return LoadingScreenArgs::OpenWithPayload("bone_upperlimb.rt", "Humerus.rt"); },
         "MainViewerView",
         // The first start shows the gesture tutorial; then the user picks
         // a structure's quiz.
         {{"tutorial-skipped", [](Screen& s) { s.Click(MainViewerView::Names::GestureClose); }},
          {"quiz", [](Screen& s) { s.Click(MainViewerView::Names::Quiz); }, false, "QuizScreenView"}}}}},
      {"results",
       {{"MainViewerView", [] { return ScreenArgs{std::string("Humerus.rt")}; }},
        {"QuizResultsView", [] { return ScreenArgs{QuizProgress(3, 5), SampleResult()}; }},
        {"QuizHistoryView"}}},
      {"lesson",
       // The skeleton's first four links name one structure each; the
       // spine's text holds every inline mark the lessons use.
       {{"LessonScreenView", [] { return ScreenArgs{std::string("bone-1")}; }, {}, LessonPlaybackSteps(4)},
        {"LessonScreenView", [] { return ScreenArgs{std::string("bone-3")}; }},
        {"NarrationPlayerView", [] { return ScreenArgs{std::string("bone-1")}; }}}},
      {"account", {{"ProfileView"}, {"SignInView"}, {"RegistrationView"}, {"PasswordResetRequestView"}}},
      {"password",
       {{"VerificationCodeView"}, {"NewPasswordView"}, {"PasswordChangedView"}, {"VoiceOverToolView"}}},
      {"sections",
       {{"EntryListView"},
        {"SectionPanelView", [] { return ScreenArgs{std::string("bone")}; }},
        {"SectionInfoView", [] { return ScreenArgs{std::string("bone")}; }}}},
      {"cards", {{"StoriesView"}, {"AnnouncementsView", {}, {}, PanelSteps()}}},
  };
  return groups;
}

struct Case {
  const char* language;
  const char* size;
  int width;
  int height;
  const char* group;
};

// The lessons are narrated in Russian and English; their playback is
// audited in the wide window (the narrow lesson layout puts the structure
// card over the 3D panel's Back button).
bool NarratedCase(const Case& c) {
  const std::string language = c.language;
  return (language == "ru" || language == "en") && c.width >= 800;
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.language << " " << c.size << " " << c.group; }

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return std::string(info.param.language) + "_" + info.param.size + "_" + info.param.group;
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  struct Size {
    const char* language;
    const char* name;
    int width;
    int height;
  };
  const Size sizes[] = {{"ru", "wide", 1280, 800}, {"ru", "narrow", 480, 800}, {"en", "wide", 1280, 800},
                        {"en", "narrow", 480, 800}, {"es", "wide", 1280, 800}, {"tr", "wide", 1280, 800},
                        {"de", "wide", 1280, 800}};
  for (const auto& size : sizes) {
    for (const auto& group : Groups()) cases.push_back({size.language, size.name, size.width, size.height, group.name});
  }
  return cases;
}

class AllScreensWindowTest : public testing::DesktopTest,
                             public ::testing::WithParamInterface<Case>,
                             public Screen {
 protected:
  // Long frames: a screen's fades and loads take few drawn frames; where
  // only time passes, longer ones still.
  static constexpr double kLongFrame = 0.25;

  AllScreensWindowTest() {
    options_.frameSeconds = 0.1;
    RestartEngine();
  }
  void SetUp() override {
    SetUpSized(GetParam().width, GetParam().height);
    if (IsSkipped() || HasFatalFailure()) return;
    engine::Application::SetInternetReachabilityOverride(engine::NetworkReachability::NotReachable);
    // The application starts in another language and the test switches,
    // except in German: a German system starts in German by itself.
    const std::string language = GetParam().language;
    engine::Application::SetSystemLanguageOverride(language == "de"   ? engine::SystemLanguage::German
                                                   : language == "en" ? engine::SystemLanguage::Russian
                                                                      : engine::SystemLanguage::English);
  }
  void TearDown() override {
    app_.reset();
    DesktopTest::TearDown();
  }

  std::shared_ptr<NavigationService> Navigation() {
    return std::dynamic_pointer_cast<NavigationService>(app_->Container().Resolve<INavigationService>());
  }
  engine::Container& Container() override { return app_->Container(); }
  std::shared_ptr<engine::ui::VisualElement> Top() override {
    const auto& history = Navigation()->History();
    if (history.empty() || !engine::IsAlive(history.back().record.view)) return nullptr;
    return history.back().record.view->DocumentRoot();
  }
  void Frames(int count) override { DesktopTest::Frames(count); }
  bool WaitForScreen(const std::string& name) override {
    return Until([&] { return app_->ShownScreenName() == name; }, 20.0);
  }
  bool WaitFor(const std::function<bool()>& condition, double seconds) override {
    return Until(condition, seconds);
  }

  bool Busy() {
    auto status = std::dynamic_pointer_cast<StatusPanelService>(app_->Container().Resolve<IStatusPanel>());
    const auto& busy = status ? status->BusyPanel() : nullptr;
    return busy && busy->IsAlive() && busy->Object()->ActiveSelf();
  }

  void Audit(const std::string& screen, bool panel = false) {
    const Case& c = GetParam();
    // Time for fades and loads, passed in a few long frames: every frame is
    // drawn at the window's size, and only the last one is audited.
    Engine().AdvanceSeconds(1.0, kLongFrame);
    // The loading overlay stays at least 3 s; what it covers is audited
    // once it is gone.
    if (!panel) Engine().RunUntil([&] { return !Busy(); }, 6.0, kLongFrame);
    // Offline, the catalogue's load tells of the missing connection; the
    // panels have steps of their own.
    if (!panel) app_->Container().Resolve<IStatusPanel>()->TryHidePanel();
    Frames(1);
    if (std::getenv("VELMORA_SCREENSHOT_DIR")) {
      testing::WindowSession::Capture(std::string("screens-") + c.language + "-" + c.size + "-" + screen);
    }
    ExpectWindowButtons(screen);
    for (const auto& finding : ScreenTextAudit::Findings(ScreenTextAudit::VisibleTexts(), c.language)) {
      if (IsEditedContentLanguage(finding)) continue;
      ADD_FAILURE() << screen << ": " << finding;
    }
  }

  // The voice-over tool edits narrations in their own language, whatever the
  // interface's: its item's title, source and text are that content.
  static bool IsEditedContentLanguage(const std::string& finding) {
    const bool aboutLanguage = finding.starts_with("a text of the '") || finding.starts_with("Russian text in '");
    return aboutLanguage && finding.find("/vo-item-panel/vo-") != std::string::npos;
  }

  // Every screen shows the window's three buttons, the same way: minimise,
  // windowed, quit, left to right, with the same glyphs and size.
  void ExpectWindowButtons(const std::string& screen) {
    auto root = Top();
    if (!root) {
      ADD_FAILURE() << screen << ": no screen is shown (the history's top is " << app_->ShownScreenName() << ")";
      return;
    }
    float lastX = -1;
    for (const auto& expected : WindowButtons::Buttons) {
      auto button = root->Q<engine::ui::Button>(expected.name);
      if (!button) {
        ADD_FAILURE() << screen << ": no window button " << expected.name;
        return;
      }
      EXPECT_TRUE(button->IsDisplayedInHierarchy() && button->Visible()) << screen << ": " << expected.name;
      EXPECT_EQ(button->Text(), expected.glyph) << screen;
      EXPECT_TRUE(button->ClassListContains(WindowButtons::ButtonClass)) << screen << ": " << expected.name;
      const auto box = button->WorldBound();
      EXPECT_GT(box.x, lastX) << screen << ": " << expected.name << " out of order";
      EXPECT_NEAR(box.width, 36.0f, 0.5f) << screen << ": " << expected.name;
      EXPECT_NEAR(box.height, 28.0f, 0.5f) << screen << ": " << expected.name;
      lastX = box.x;
    }
  }

  std::unique_ptr<FullApplicationScene> app_;
};

TEST_P(AllScreensWindowTest, EveryTextIsReadableInTheLanguage) {
  const Case& c = GetParam();
  app_ = FullApplicationScene::Load();
  ASSERT_TRUE(Until([&] { return app_->Launcher()->Outcome() != LaunchOutcome::Running; }, 30.0));
  auto localization = app_->Container().Resolve<ILocalizationService>();
  if (std::string(c.language) == "de") EXPECT_EQ(localization->LanguageCode(), "de") << "chosen at the first start";
  auto registry = app_->Container().Resolve<ScreenRegistry>();
  auto navigation = Navigation();
  const Group* group = nullptr;
  for (const auto& g : Groups()) {
    if (std::string(g.name) == c.group) group = &g;
  }
  ASSERT_NE(group, nullptr);

  bool first = true;
  for (const auto& visit : group->screens) {
    SCOPED_TRACE(visit.name);
    auto registration = registry->FindByName(visit.name);
    ASSERT_NE(registration, nullptr) << visit.name << " is not registered";
    navigation->ResetAndOpenScreen(*registration->ViewType(), visit.args ? visit.args() : ScreenArgs{});
    const std::string shows = visit.shows.empty() ? visit.name : visit.shows;
    Until([&] { return app_->ShownScreenName() == shows; }, 20.0);
    if (first) {
      // The first screen is drawn in the other language, then the language
      // changes under it.
      localization->SetLanguage(c.language);
      first = false;
    }
    Audit(visit.name);
    for (const auto& step : visit.steps) {
      if (step.narrated && !NarratedCase(c)) continue;
      SCOPED_TRACE(step.label);
      step.act(*this);
      if (*step.shows) EXPECT_TRUE(WaitForScreen(step.shows)) << step.label << " leads to " << step.shows;
      Audit(visit.name + "-" + step.label, step.panel);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, AllScreensWindowTest, ::testing::ValuesIn(Cases()), CaseName);

// Every registered screen belongs to a group, so that a new screen is
// audited too.
TEST(AllScreensWindowGroups, CoverEveryRegisteredScreen) {
  std::set<std::string> visited;
  for (const auto& group : Groups()) {
    for (const auto& visit : group.screens) {
      visited.insert(visit.name);
      for (const auto& step : visit.steps) visited.insert(step.shows);
    }
  }
  const auto registry = ApplicationScreens::CreateRegistry();
  for (const auto& entry : registry->Entries()) {
    if (!entry->ViewType() || !entry->PresenterType()) continue;  // panels and route names
    EXPECT_TRUE(visited.contains(entry->Name())) << entry->Name() << " is in no group of the audit";
  }
}

}  // namespace
}  // namespace velmora
