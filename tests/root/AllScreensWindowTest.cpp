// Every screen of the full application in a real window, at four window
// sizes (a narrow and tall one, a small, a middle and a large one) and in
// every shipped language, the languages spread over the sizes so that each
// screen is seen once at each size. Each screen is opened by its name (as
// the application opens any screen), drawn, and audited: what the user can
// read (no raw keys, no structure keys, no unresolved placeholders, no text
// of another language, no texts drawn over each other, none that leaves its
// parent or does not fit its box) and what the user can act on (every
// control inside the window or inside a scroll view that brings it there,
// none under another). The screens are split into groups, one test per size
// and group, so that ctest runs them in parallel. With
// VELMORA_SCREENSHOT_DIR set, every screen is also written there as
// screens-<size>-<language>-<screen>.png.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backend/BackendRecords.h"
#include "engine/core/Application.h"
#include "engine/desktop/DesktopTest.h"
#include "engine/desktop/SdlWindow.h"
#include "engine/desktop/XvfbDisplay.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/TextField.h"
#include "home/HomeScreenView.h"
#include "home/HomeTour.h"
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
#include "ui/status/TipsView.h"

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
  // Turns the mouse wheel over a point of the window (negative: towards the
  // user, down the page), as the user would.
  virtual void Wheel(engine::Vector2 at, int clicks) = 0;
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
  std::function<void(Screen&)> expect = {};  // what is checked after the audit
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
       true, "", false,
       // Over a screen's work the busy card tells no tips on working the 3D model.
       [](Screen& s) {
         auto status = std::dynamic_pointer_cast<StatusPanelService>(s.Container().Resolve<IStatusPanel>());
         ASSERT_TRUE(status && status->BusyPanel());
         auto tips = status->BusyPanel()->ViewAs<TipsView>()->DocumentRoot()->Q(TipsView::TipsBlockName);
         ASSERT_NE(tips, nullptr);
         EXPECT_FALSE(tips->IsDisplayedInHierarchy()) << "the busy card shows a tip";
       }},
  };
}

// The labels of the viewer's step bar each keep to one line.
void ExpectStepBarOnOneLine(Screen& screen) {
  auto top = screen.Top();
  ASSERT_NE(top, nullptr);
  using Names = MainViewerView::Names;
  for (auto name : {Names::StepA, Names::ResetCamera2, Names::StepB}) {
    auto button = top->Q<engine::ui::Button>(name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->IsDisplayedInHierarchy()) << name << ": the step bar is shown";
    const auto params = engine::ui::TextElement::LayoutParamsOf(*button);
    auto& measurer = engine::ui::TextElement::MeasurerOf(*button);
    const float oneLine = measurer.Measure(button->PlainText(), params, std::numeric_limits<float>::quiet_NaN()).y;
    const float laidOut = measurer.Measure(button->PlainText(), params, button->ContentRect().width).y;
    EXPECT_LE(laidOut, oneLine + 0.5f) << "\"" << button->PlainText() << "\" keeps to one line";
  }
}

// The home screen opens at its top: its header with the window buttons and
// its search field lie wholly in the window, the search field under the
// header. Where the page is longer than the window, the wheel scrolls it
// down and back up to the top.
void ExpectHomeAtItsTopAndScrolledByTheWheel(Screen& s) {
  auto top = s.Top();
  ASSERT_NE(top, nullptr);
  const engine::Rect window = top->WorldBound();
  auto inside = [&](const engine::Rect& box) {
    return box.x >= window.x - 0.5f && box.y >= window.y - 0.5f && box.x + box.width <= window.x + window.width + 0.5f &&
           box.y + box.height <= window.y + window.height + 0.5f;
  };
  auto header = top->Q({}, HomeScreenView::Classes::Header);
  auto field = top->Q(HomeScreenView::Names::SearchField);
  auto buttons = top->Q(HomeScreenView::Names::WindowButtons);
  ASSERT_TRUE(header && field && buttons);
  for (const auto& element : {header, field, buttons}) {
    EXPECT_TRUE(element->IsDisplayedInHierarchy() && inside(element->WorldBound()))
        << element->Name() << " " << element->WorldBound().y << ": in the window";
  }
  EXPECT_GE(field->WorldBound().y + 0.5f, header->WorldBound().y + header->WorldBound().height)
      << "the search field is not scrolled up under the header";
  bool scrolled = false;
  for (auto name : {HomeScreenView::Names::PortraitScroll, HomeScreenView::Names::ContentScroll}) {
    auto scroll = top->Q<engine::ui::ScrollView>(name);
    if (!scroll || !scroll->IsDisplayedInHierarchy()) continue;
    EXPECT_NEAR(scroll->ScrollOffset().y, 0.0f, 0.5f) << name << " opens at its top";
    if (scroll->ScrollRange().y <= 0.5f) continue;
    const engine::Rect box = scroll->ContentViewport().WorldBound();
    const engine::Vector2 centre(box.x + box.width / 2, box.y + box.height / 2);
    s.Wheel(centre, -5);
    EXPECT_GT(scroll->ScrollOffset().y, 0.5f) << name << ": the wheel scrolls the page down";
    s.Wheel(centre, 30);
    EXPECT_NEAR(scroll->ScrollOffset().y, 0.0f, 0.5f) << name << ": and back to its top";
    scrolled = true;
  }
  // The narrow window's one column is longer than the window.
  if (window.width < 799.5f) EXPECT_TRUE(scrolled) << "the narrow window's page scrolls";
}

// Under a long result list the search box keeps its size: its field has
// the height of a line of its text at least, the field and the tabs lie in
// the box, and the list starts below it.
void ExpectSearchBoxKeepsItsSize(Screen& s) {
  auto top = s.Top();
  ASSERT_NE(top, nullptr);
  using Names = SearchScreenView::Names;
  auto box = top->Q(Names::SearchBox);
  auto field = top->Q<engine::ui::TextField>(Names::Field);
  auto list = top->Q(Names::ResultList);
  ASSERT_TRUE(box && field && list);
  const engine::Rect outer = box->WorldBound();
  auto inside = [&](const engine::Rect& r) {
    return r.x >= outer.x - 0.5f && r.y >= outer.y - 0.5f && r.x + r.width <= outer.x + outer.width + 0.5f &&
           r.y + r.height <= outer.y + outer.height + 0.5f;
  };
  const auto line = engine::ui::TextElement::MeasurerOf(*field).Measure(
      field->Value(), engine::ui::TextElement::LayoutParamsOf(*field), std::numeric_limits<float>::quiet_NaN());
  EXPECT_GE(field->ContentRect().height + 0.5f, line.y) << "the field keeps a line's height";
  EXPECT_TRUE(inside(field->WorldBound())) << "the field lies in the search box";
  for (auto name : Names::Tabs) {
    auto tab = top->Q(name);
    ASSERT_NE(tab, nullptr) << name;
    EXPECT_TRUE(inside(tab->WorldBound())) << name << " lies in the search box";
  }
  EXPECT_GE(list->WorldBound().y + 0.5f, outer.y + outer.height) << "the list starts below the search box";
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

constexpr std::size_t kSizeCount = 4;

// A group of screens and the language each of the window sizes shows them in.
struct Group {
  const char* name;
  std::vector<ScreenVisit> screens;
  std::vector<const char*> languages;  // one for each window size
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
         // The first start's tour, then the page itself.
         {{"tour-skipped", [](Screen& s) { s.Click(HomeTour::Names::Finish); }, false, "", false,
           ExpectHomeAtItsTopAndScrolledByTheWheel},
          {"search", [](Screen& s) { s.Type(HomeScreenView::Names::SearchField, "hum"); }},
          {"search-nothing", [](Screen& s) { s.Type(HomeScreenView::Names::SearchField, "qqqq"); }},
          {"result-opened", [](Screen& s) { s.OpenFirstHomeResult("humerus"); }}}}}, {"ru", "de", "en", "es"}},
      {"search",
       {{"BannerView", [] { return ScreenArgs{SampleBanner()}; }},
        {"SettingsScreenView"},
        {"SearchScreenView", {}, {},
         {{"results", [](Screen& s) { s.Type(SearchScreenView::Names::Field, "hum"); }},
          {"nothing", [](Screen& s) { s.Type(SearchScreenView::Names::Field, "qqqq"); }},
          // Some seventy rows: the list scrolls under the search box, which keeps its size.
          {"long-list", [](Screen& s) {
             const bool ru = s.Container().Resolve<ILocalizationService>()->LanguageCode() == "ru";
             s.Type(SearchScreenView::Names::Field, ru ? "плеч" : "mus");
           }, false, "", false, ExpectSearchBoxKeepsItsSize}}}},
       {"ru", "es", "tr", "en"}},
      {"tools", {{"GalleryView"}, {"SelfUpdateView"}, {"TutorialView"}}, {"tr", "en", "de", "ru"}},
      {"viewer",
       {{"LoadingScreenView", [] { return LoadingScreenArgs::OpenWithPayload("bone_upperlimb.rt", "Humerus.rt"); },
         "MainViewerView",
         // The first start shows the gesture tutorial; then the user picks
         // a structure's quiz.
         {{"tutorial-skipped", [](Screen& s) { s.Click(MainViewerView::Names::GestureClose); }, false, "",
           false, ExpectStepBarOnOneLine},
          {"quiz", [](Screen& s) { s.Click(MainViewerView::Names::Quiz); }, false, "QuizScreenView"}}}}, {"ru", "tr", "en", "de"}},
      {"results",
       {{"MainViewerView", [] { return ScreenArgs{std::string("Humerus.rt")}; }},
        {"QuizResultsView", [] { return ScreenArgs{QuizProgress(3, 5), SampleResult()}; }},
        {"QuizHistoryView"}},
       {"en", "es", "ru", "tr"}},
      {"lesson",
       // The skeleton's first four links name one structure each; the
       // spine's text holds every inline mark the lessons use.
       {{"LessonScreenView", [] { return ScreenArgs{std::string("bone-1")}; }, {}, LessonPlaybackSteps(4)},
        {"LessonScreenView", [] { return ScreenArgs{std::string("bone-3")}; }},
        {"NarrationPlayerView", [] { return ScreenArgs{std::string("bone-1")}; }}}, {"ru", "tr", "en", "de"}},
      {"account", {{"ProfileView"}, {"SignInView"}, {"RegistrationView"}, {"PasswordResetRequestView"}}, {"en", "de", "ru", "es"}},
      {"password",
       {{"VerificationCodeView"}, {"NewPasswordView"}, {"PasswordChangedView"}, {"VoiceOverToolView"}}, {"de", "en", "tr", "ru"}},
      {"sections",
       {{"EntryListView"},
        {"SectionPanelView", [] { return ScreenArgs{std::string("bone")}; }},
        {"SectionInfoView", [] { return ScreenArgs{std::string("bone")}; }}}, {"tr", "ru", "es", "en"}},
      {"cards", {{"StoriesView"}, {"AnnouncementsView", {}, {}, PanelSteps()}}, {"es", "ru", "de", "en"}},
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
// audited in those languages (at the narrow and at a wide window).
bool NarratedCase(const Case& c) {
  const std::string language = c.language;
  return language == "ru" || language == "en";
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.size << " " << c.language << " " << c.group; }

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return std::string("w") + info.param.size + "_" + info.param.language + "_" + info.param.group;
}

struct WindowSize {
  const char* name;
  int width;
  int height;
};

// A narrow and tall window (near-square), the smallest landscape one, a
// laptop's and a large one.
constexpr std::array<WindowSize, kSizeCount> kSizes = {{{"480x800", 480, 800}, {"800x600", 800, 600}, {"1280x800", 1280, 800},
                                 {"1920x1080", 1920, 1080}}};

// Each group once at each size, in the languages its group names: Russian
// and English (the languages the content is written in) at some size of
// every group, and every shipped language at every size in some group (not
// every group in every language at every size: that would run each screen
// twenty times).
std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const auto& group : Groups()) {
    for (std::size_t s = 0; s < kSizeCount && s < group.languages.size(); ++s) {
      cases.push_back({group.languages[s], kSizes[s].name, kSizes[s].width, kSizes[s].height, group.name});
    }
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
    // A screen large enough for the largest window.
    std::string reason;
    if (!testing::XvfbDisplay::Ensure(reason, "1920x1080x24")) GTEST_SKIP() << reason;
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
  void Wheel(engine::Vector2 at, int clicks) override {
    PushMouseMotion(static_cast<int>(at.x), static_cast<int>(at.y));
    Frames(1);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = FrontEnd().GetWindow().Id();
    wheel.wheel.y = clicks > 0 ? 1 : -1;
    wheel.wheel.preciseY = static_cast<float>(wheel.wheel.y);
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    for (int i = 0; i < std::abs(clicks); ++i) {
      Push(wheel);
      Frames(1);
    }
    Frames(2);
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
      testing::WindowSession::Capture(std::string("screens-") + c.size + "-" + c.language + "-" + screen);
    }
    ExpectWindowButtons(screen);
    for (const auto& finding : ScreenTextAudit::Findings(ScreenTextAudit::VisibleTexts(), c.language)) {
      if (IsEditedContentLanguage(finding)) continue;
      ADD_FAILURE() << screen << ": " << finding;
    }
    for (const auto& finding : ScreenTextAudit::ControlFindings()) ADD_FAILURE() << screen << ": " << finding;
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
    ExpectWindowButtonsInTheScreensLook(screen, *root);
  }

  // On a screen with a page of its own under the buttons (not the 3D view),
  // their faces are as light or as dark as the page beside them: a light
  // page, or a dark one (the stories).
  void ExpectWindowButtonsInTheScreensLook(const std::string& screen, engine::ui::VisualElement& root) {
    auto group = root.Q(WindowButtons::GroupName);
    auto first = root.Q<engine::ui::Button>(WindowButtons::Buttons[0].name);
    if (!group || !first) return;
    const auto box = first->WorldBound();
    const auto beside = group->WorldBound();
    const float y = box.y + box.height / 2;
    const float x = beside.x - 6;
    // The element drawn last beside the group with a face of its own.
    const engine::ui::VisualElement* page = nullptr;
    std::function<void(const engine::ui::VisualElement&)> walk = [&](const engine::ui::VisualElement& e) {
      const auto& style = e.GetComputedStyle();
      if (&e == group.get() || style.display == engine::ui::DisplayStyle::None || style.opacity < 0.5f) return;
      if (style.backgroundColor.a >= 0.5f && e.WorldBound().Contains({x, y})) page = &e;
      for (const auto& child : e.HierarchyChildren()) walk(*child);
    };
    walk(root);
    if (!page) return;
    auto frame = testing::WindowSession::Capture();
    ASSERT_TRUE(frame);
    auto lightness = [](engine::Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    const float face = lightness(testing::WindowSession::At(*frame, box.x + 4, y));
    const float around = lightness(testing::WindowSession::At(*frame, x, y));
    EXPECT_LT(std::abs(face - around), 0.4f) << screen << ": the window buttons' faces (" << face
                                             << ") on the page (" << around << ")";
  }

  std::unique_ptr<FullApplicationScene> app_;
};

TEST_P(AllScreensWindowTest, EveryTextIsReadableAndEveryControlWithinReach) {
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
      if (step.expect) step.expect(*this);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, AllScreensWindowTest, ::testing::ValuesIn(Cases()), CaseName);

// Each group is seen at every size, in Russian and in English at one size
// at least; each shipped language is seen at every size.
TEST(AllScreensWindowGroups, CoverEverySizeInEveryLanguage) {
  const std::vector<std::string> shipped = {"en", "ru", "de", "es", "tr"};
  std::set<std::pair<std::string, std::string>> seen;
  for (const auto& group : Groups()) {
    EXPECT_EQ(group.languages.size(), kSizeCount) << group.name;
    const std::set<std::string> languages(group.languages.begin(), group.languages.end());
    EXPECT_TRUE(languages.contains("ru") && languages.contains("en")) << group.name;
  }
  for (const auto& c : Cases()) seen.insert({c.language, c.size});
  for (const auto& language : shipped) {
    for (const auto& size : kSizes) EXPECT_TRUE(seen.contains({language, size.name})) << language << " at " << size.name;
  }
}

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
