// The main roads of a new user, in a real window, against the real
// velmora-backend program on loopback, pointed at as run.sh points it. Both
// start at the first screen (and, in Russian, the region question over it);
// the lesson road goes on to the catalogue, a lesson played until a cue
// moves the camera, the 3D viewer its section bar leads to and a picked
// structure; the quiz road goes from the home screen's section bar to the
// viewer, a picked structure, a quiz answered to its results and the history
// that shows it. Each road and language is a test of its own, so that ctest
// runs them side by side. Every step is taken with pointer and key events
// pushed into the window's event queue, as the system would deliver them;
// each screen is checked for what it shows. With VELMORA_SCREENSHOT_DIR set,
// the frames are written there.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "app/logging/FileLogService.h"
#include "engine/core/Application.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Screen.h"
#include "engine/desktop/DesktopTest.h"
#include "engine/desktop/SdlWindow.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/PanelRegistry.h"
#include "engine/ui/TextElement.h"
#include "home/HomeTour.h"
#include "lesson_screen/LessonScreenPresenter.h"
#include "lesson_screen/LessonScreenView.h"
#include "main_viewer/MainViewerElements.h"
#include "quiz/QuizResultsView.h"
#include "quiz/QuizScreenPresenter.h"
#include "quiz/QuizScreenView.h"
#include "root/FullApplicationScene.h"
#include "ui/status/StatusPanelView.h"
#include "sample_backend/server/ClientPreferences.h"
#include "sample_backend/support/BackendProcess.h"
#include "scene/services/ISceneObjectRegistry.h"
#include "sections/AnnouncementsView.h"
#include "sections/EntryListView.h"
#include "sections/EntryRowElement.h"
#include "sections/SectionPanelView.h"
#include "sections/StoriesView.h"
#include "support/TempDir.h"
#include "support/WebTest.h"
#include "ui/layout/SectionNavBar.h"
#include "ui/navigation/NavigationService.h"
#include "ui/status/StatusPanelService.h"
#include "viewer/selection/ISelectedSet.h"

namespace velmora {
namespace {

namespace ui = engine::ui;
using MainNames = MainViewerElements::Names;

struct Language {
  std::string code;
  std::string locale;
  engine::SystemLanguage system;
  std::string sectionLabel;
  std::string bones;
  std::string lessonTitle;
  std::string regionQuestion;
};

const Language kEnglish{"en", "en_US.UTF-8", engine::SystemLanguage::English, "Section 1", "Bones", "The skeleton",
                        ""};
const Language kRussian{"ru", "ru_RU.UTF-8", engine::SystemLanguage::Russian, "Раздел 1", "Кости", "Скелет",
                        "Какой сервер использовать?"};

class JourneyWindowTest : public testing::DesktopTest {
 protected:
  void Start(const Language& language) {
    language_ = language;
    FileLogService::ResetProcessState();
    backend_ = std::make_unique<testing::BackendProcess>(backendData_.Path());
    // A fresh data folder pointed at the server the way run.sh does it.
    options_.persistentDataPath = DataDir() / "app";
    // Every frame is drawn: longer simulated frames pass the start's waits
    // (the busy panel's least time, the banner's delay) in fewer of them.
    options_.frameSeconds = 0.1;
    std::string error;
    ASSERT_TRUE(sample_backend::ClientPreferences::Point(options_.persistentDataPath / "preferences.json",
                                                         backend_->BaseUrl(), error))
        << error;
    RestartEngine();
    engine::CultureInfo::SetLocaleOverride(language.locale);
    engine::Application::SetSystemLanguageOverride(language.system);
    SetUpSized(1280, 800);
  }
  void TearDown() override {
    app_.reset();
    DesktopTest::TearDown();
    FileLogService::ResetProcessState();
  }

  bool Until(const std::function<bool()>& predicate, double realSeconds = 20.0, double frameSeconds = 0.0) {
    return testing::RunFramesUntil(Engine(), predicate, realSeconds, frameSeconds);
  }
  // Lets simulated time pass in long frames where nothing but the time is
  // waited for: every frame is drawn at the window's size.
  void Wait(double seconds) { Engine().AdvanceSeconds(seconds, kLongFrame); }
  static constexpr double kLongFrame = 0.25;
  template <class T>
  std::shared_ptr<T> Get() {
    return app_->Container().Resolve<T>();
  }
  NavigationService& History() { return static_cast<NavigationService&>(*Get<INavigationService>()); }
  const NavigationService::Entry& Top() { return History().History().back(); }
  std::string Shown() { return app_->ShownScreenName(); }
  ui::VisualElement& Root() { return *Top().record.view->DocumentRoot(); }
  std::string TextOf(ui::VisualElement* element) {
    auto* text = dynamic_cast<ui::TextElement*>(element);
    return text ? text->Text() : std::string("<no text>");
  }
  std::string TextOf(std::string_view name) { return TextOf(Root().Q(name).get()); }
  void WaitFor(std::string_view name, double realSeconds = 20.0) {
    ASSERT_TRUE(Until([&] { return Shown() == name; }, realSeconds)) << "waiting for " << name << ", shown " << Shown();
  }
  std::shared_ptr<engine::Texture2D> Capture(const std::string& name) {
    // Past the screens' fade-in.
    Seconds(0.2);
    return testing::WindowSession::Capture("journey-" + language_.code + "-" + name);
  }
  // How many distinct colours (rounded) a region of the frame holds, its
  // corners given as fractions of the frame: a drawn model or screen has
  // many, an empty area few.
  static int Colours(const engine::Texture2D& frame, float left, float top, float right, float bottom) {
    std::set<int> seen;
    const int x0 = static_cast<int>(left * frame.Width()), x1 = static_cast<int>(right * frame.Width());
    const int y0 = static_cast<int>(top * frame.Height()), y1 = static_cast<int>(bottom * frame.Height());
    for (int y = y0; y < y1; y += 4) {
      for (int x = x0; x < x1; x += 4) {
        auto c = testing::WindowSession::At(frame, static_cast<float>(x), static_cast<float>(y));
        seen.insert(static_cast<int>(c.r * 15) * 256 + static_cast<int>(c.g * 15) * 16 + static_cast<int>(c.b * 15));
      }
    }
    return static_cast<int>(seen.size());
  }
  // No notice, question or busy panel is up.
  bool NoDialog() {
    auto status = std::dynamic_pointer_cast<StatusPanelService>(Get<IStatusPanel>());
    for (const auto* handle : {&status->StatusPanel(), &status->ConfirmDialog(), &status->BusyPanel()}) {
      if (*handle && (*handle)->IsAlive() && (*handle)->Object()->ActiveSelf()) return false;
    }
    return true;
  }

  // ---- the user's hands ---------------------------------------------------------------
  void MovePointer(int x, int y) {
    PushMouseMotion(x, y);
    Frames(1);
  }
  // A click at a window pixel (top-left origin).
  void ClickAt(int x, int y) {
    MovePointer(x, y);
    PushMouseButton(x, y, true);
    Frames(1);
    PushMouseButton(x, y, false);
    Frames(2);
  }
  // A click in the middle of an element.
  void ClickOn(const std::shared_ptr<ui::VisualElement>& element, std::string_view what) {
    ASSERT_NE(element, nullptr) << what << " on " << Shown();
    ASSERT_NE(element->GetPanel(), nullptr) << what;
    const auto bound = element->WorldBound();
    ASSERT_GT(bound.width, 0.0f) << what << " is not laid out";
    const auto screen = element->GetPanel()->PanelToScreen({bound.x + bound.width / 2, bound.y + bound.height / 2});
    ClickAt(static_cast<int>(screen.x), static_cast<int>(static_cast<float>(engine::Screen::Height()) - screen.y));
  }
  void Click(std::string_view name) { ClickOn(Root().Q(name), name); }
  void PressKey(SDL_Keycode key) {
    PushKey(key, true);
    Frames(1);
    PushKey(key, false);
    Frames(2);
  }

  // ---- the steps ----------------------------------------------------------------------
  // From the first screen to the home screen with nothing over it: the
  // region question answered (in Russian it names both countries), start
  // cards paged through, the registration they lead to left with Escape, the
  // tour skipped.
  void ReachHome() {
    auto status = std::dynamic_pointer_cast<StatusPanelService>(Get<IStatusPanel>());
    bool asked = false;
    for (int step = 0; step < 60; ++step) {
      ASSERT_TRUE(Until([&] { return !Shown().empty() && Shown() != "LoadingScreenView"; }, 20.0)) << Shown();
      Frames(2);
      const auto& confirm = status->ConfirmDialog();
      if (confirm && confirm->IsAlive() && confirm->Object()->ActiveSelf()) {
        auto root = confirm->View()->DocumentRoot();
        EXPECT_EQ(TextOf(root->Q("confirm-title").get()), language_.regionQuestion);
        EXPECT_NE(TextOf(root->Q("confirm-text").get()).find("Россия"), std::string::npos);
        EXPECT_FALSE(Shown().empty()) << "the first screen is drawn under the question";
        Capture("region-question");
        asked = true;
        ClickOn(root->Q("confirm-yes"), "the region's button");
        continue;
      }
      const auto& busy = status->BusyPanel();
      auto up = [](const auto& handle) { return handle && handle->IsAlive() && handle->Object()->ActiveSelf(); };
      if (up(busy)) {
        // The start's busy panel stays for its least time (unless a question comes over it).
        Until([&] { return !up(busy) || up(confirm); }, 20.0, kLongFrame);
        continue;
      }
      if (Shown() == "AnnouncementsView") {
        Click(sections::AnnouncementsView::Names::Next);
      } else if (Shown() == "StoriesView") {
        Click(sections::StoriesView::Names::Close);
      } else if (Shown() == "RegistrationView" || Shown() == "SignInView") {
        PressKey(SDLK_ESCAPE);
      } else if (Shown() == "HomeScreenView") {
        auto tour = Root().Q(HomeTour::Names::Overlay);
        if (!tour || tour->GetComputedStyle().display == ui::DisplayStyle::None) break;
        Click(HomeTour::Names::Finish);
      } else {
        FAIL() << "an unexpected first screen " << Shown();
      }
    }
    ASSERT_EQ(Shown(), "HomeScreenView");
    EXPECT_EQ(asked, !language_.regionQuestion.empty()) << "the question comes once, where the regions disagree";
    EXPECT_TRUE(NoDialog());
    auto home = Capture("home");
    EXPECT_GT(Colours(*home, 0, 0, 1, 1), 20) << "the home screen is drawn";
  }

  void OpenTheFirstLessonFromTheCatalogue() {
    Click(SectionNavBar::CatalogueItem);
    WaitFor("EntryListView");
    auto list = std::dynamic_pointer_cast<sections::EntryListView>(Top().record.view);
    ASSERT_TRUE(Until([&] { return list->RowsById().count("bone") > 0; }));
    auto row = list->RowsById().at("bone");
    EXPECT_EQ(TextOf(row->Q({}, sections::EntryRowElement::Classes::Label).get()), language_.sectionLabel);
    EXPECT_EQ(TextOf(row->Q({}, sections::EntryRowElement::Classes::Title).get()), language_.bones);
    EXPECT_TRUE(row->Q({}, sections::EntryRowElement::Classes::Picture)) << "the row has its picture";
    Capture("catalogue");
    ClickOn(row, "the bones section");
    WaitFor("SectionPanelView");
    auto panel = std::dynamic_pointer_cast<sections::SectionPanelView>(Top().record.view);
    ASSERT_TRUE(Until([&] { return !panel->RowElements().empty(); }));
    EXPECT_EQ(TextOf(sections::SectionPanelView::Names::Title), language_.bones);
    Capture("section");
    ClickOn(panel->RowElements().front(), "the first lesson");
    WaitFor("LessonScreenView", 30.0);
    auto lesson = std::dynamic_pointer_cast<LessonScreenPresenter>(Top().record.presenter);
    ASSERT_NE(lesson, nullptr);
    ASSERT_TRUE(Until([&] { return lesson->CurrentItem() != nullptr; }, 20.0));
    EXPECT_EQ(TextOf(LessonScreenView::kTitleLabel), language_.lessonTitle);
  }

  // Runs until the camera's easing has come to rest (position and
  // rotation); its position.
  engine::Vector3 CameraAtRest() {
    auto transform = engine::Camera::Main()->GetTransform();
    auto still = transform->GetPosition();
    auto turned = transform->GetRotation();
    for (int i = 0; i < 60; ++i) {
      Engine().RunFrames(2, kLongFrame);
      auto now = transform->GetPosition();
      auto rotation = transform->GetRotation();
      const bool rested = (now - still).Magnitude() < 1e-4f && std::fabs(engine::Quaternion::Dot(rotation, turned)) > 0.999999f;
      still = now;
      turned = rotation;
      if (rested) break;
    }
    return still;
  }

  // Play until a cue moves the camera.
  void PlayUntilACueMovesTheCamera() {
    auto camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const auto still = CameraAtRest();
    Click(LessonScreenView::kPlayButton);
    ASSERT_TRUE(Until([&] { return (camera->GetTransform()->GetPosition() - still).Magnitude() > 0.01f; }, 30.0,
                      kLongFrame))
        << "no cue moved the camera";
    auto frame = Capture("lesson");
    EXPECT_GT(Colours(*frame, 0.55f, 0.1f, 1, 0.9f), 8) << "the model is drawn beside the lesson";
    EXPECT_TRUE(NoDialog());
  }

  // The 3D viewer (through the section bar); a structure under the pointer picked.
  void OpenTheViewer() {
    Click(SectionNavBar::ViewerItem);
    WaitFor("MainViewerView", 30.0);
  }
  void PickAStructureInTheViewer() {
    Wait(1.0);
    if (auto close = Root().Q(MainNames::GestureClose);
        close && close->GetComputedStyle().display != ui::DisplayStyle::None && close->WorldBound().width > 0) {
      ClickOn(close, "the gesture tutorial's close button");
    }
    CameraAtRest();
    // A point of the model under the pointer, as a user finds one: the
    // first point of a grid over the view where a ray meets a structure.
    auto camera = engine::Camera::Main();
    std::shared_ptr<engine::GameObject> picked;
    int px = 0, py = 0;
    const float width = static_cast<float>(engine::Screen::Width()), height = static_cast<float>(engine::Screen::Height());
    auto hitAt = [&](float x, float y) -> std::shared_ptr<engine::GameObject> {
      if (ui::PanelRegistry::IsPointerOverUI({x, y})) return nullptr;
      engine::RaycastHit hit;
      if (!engine::Physics::Raycast(camera->ScreenPointToRay({x, y, 0}), hit)) return nullptr;
      auto object = hit.GetGameObject();
      return object && object->ActiveInHierarchy() && object->GetComponent<engine::Renderer>() ? object : nullptr;
    };
    for (float y = 0.7f * height; y > 0.3f * height && !picked; y -= 8) {
      for (float x = 0.3f * width; x < 0.7f * width && !picked; x += 8) {
        auto object = hitAt(x, y);
        // Well inside the structure, not on its edge.
        if (!object || hitAt(x - 4, y) != object || hitAt(x + 4, y) != object || hitAt(x, y - 4) != object ||
            hitAt(x, y + 4) != object) {
          continue;
        }
        picked = object;
        px = static_cast<int>(x);
        py = static_cast<int>(height - y);
      }
    }
    if (!picked) Capture("nothing-in-sight");
    ASSERT_NE(picked, nullptr) << "a structure in sight";
    ClickAt(px, py);
    ASSERT_TRUE(Until([&] { return !Get<ISelectedSet>()->Items().empty(); }, 5.0))
        << "the click at " << px << ", " << py << " on " << picked->GetName() << " picked nothing; structures "
        << Get<ISceneObjectRegistry>()->AllStructures().size();
    EXPECT_EQ(Get<ISelectedSet>()->Items().front(), picked);
    Wait(0.5);
    EXPECT_FALSE(TextOf(MainNames::InfoTitle).empty()) << "the information panel names it";
    auto frame = Capture("viewer");
    EXPECT_GT(Colours(*frame, 0.15f, 0.1f, 0.8f, 0.9f), 8) << "the model is drawn";
    EXPECT_TRUE(NoDialog());
  }

  // The quiz on the picked structure: up to `answers` questions answered
  // right (the last one answered leads to the results by itself), else
  // Finish. Returns how many were answered.
  int AnswerAQuiz(int answers) {
    Click(MainNames::Quiz);
    WaitFor("QuizScreenView");
    auto quiz = std::dynamic_pointer_cast<QuizScreenPresenter>(Top().record.presenter);
    EXPECT_TRUE(quiz && quiz->Session());
    if (!quiz || !quiz->Session()) return 0;
    Wait(0.5);
    int answered = 0;
    for (; answered < answers && Shown() == "QuizScreenView"; ++answered) {
      const auto answer = quiz->Session()->CurrentStep().Answer;
      std::shared_ptr<ui::VisualElement> option;
      for (int o = 0; o < QuizScreenView::OptionCount && !option; ++o) {
        auto button = Root().Q(std::string(QuizScreenView::Names::OptionPrefix) + std::to_string(o));
        auto label = button ? button->Q({}, QuizScreenView::Classes::OptionText) : nullptr;
        if (label && TextOf(label.get()) == answer) option = button;
      }
      ClickOn(option, "the right option");
      if (answered == 0) {
        auto frame = Capture("quiz");
        // The view beside the panel keeps the quiz's background: no dark
        // band where the panel's inset moved the view.
        EXPECT_LT(Colours(*frame, 0.3f, 0.02f, 0.5f, 0.1f), 4) << "a plain background beside the quiz panel";
        const float w = static_cast<float>(frame->Width()), h = static_cast<float>(frame->Height());
        const auto beside = testing::WindowSession::At(*frame, 0.4f * w, 0.05f * h);
        const auto behind = testing::WindowSession::At(*frame, 4.0f, 0.5f * h);
        EXPECT_NEAR(behind.r + behind.g + behind.b, beside.r + beside.g + beside.b, 0.1f)
            << "the margin around the panel shows the same background, no dark band";
      }
      Click(QuizScreenView::Names::Next);
      Frames(2);
    }
    if (Shown() == "QuizScreenView") Click(QuizScreenView::Names::Finish);
    WaitFor("QuizResultsView");
    Seconds(0.3);
    return answered;
  }

  // The application started in the language and led to the home screen.
  void StartAtHome(const Language& language) {
    Start(language);
    if (IsSkipped() || HasFatalFailure()) return;
    app_ = FullApplicationScene::Load();
    ASSERT_NO_FATAL_FAILURE(ReachHome());
  }

  // The catalogue, a lesson, and the viewer its section bar leads to.
  void LessonRoad(const Language& language) {
    ASSERT_NO_FATAL_FAILURE(StartAtHome(language));
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(OpenTheFirstLessonFromTheCatalogue());
    ASSERT_NO_FATAL_FAILURE(PlayUntilACueMovesTheCamera());
    ASSERT_NO_FATAL_FAILURE(OpenTheViewer());
    ASSERT_NO_FATAL_FAILURE(PickAStructureInTheViewer());
  }

  // The viewer from the home screen's section bar, a structure picked and
  // quizzed twice.
  void QuizRoad(const Language& language) {
    ASSERT_NO_FATAL_FAILURE(StartAtHome(language));
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(OpenTheViewer());

    // The quiz button double-clicked with nothing selected: one notice, and
    // one press of its button leaves nothing over the model.
    auto quiz = Root().Q(MainViewerElements::Names::Quiz);
    ASSERT_NE(quiz, nullptr);
    const auto box = quiz->WorldBound();
    const auto middle = quiz->GetPanel()->PanelToScreen({box.x + box.width / 2, box.y + box.height / 2});
    const int quizX = static_cast<int>(middle.x);
    const int quizY = static_cast<int>(static_cast<float>(engine::Screen::Height()) - middle.y);
    ClickAt(quizX, quizY);
    ClickAt(quizX, quizY);
    auto status = std::dynamic_pointer_cast<StatusPanelService>(Get<IStatusPanel>());
    ASSERT_FALSE(NoDialog()) << "the notice that a structure must be picked first";
    auto notice = status->StatusPanel()->View()->DocumentRoot();
    ClickOn(notice->Q(StatusPanelView::ButtonName), "the notice's button");
    EXPECT_TRUE(NoDialog()) << "one notice, closed by one press";

    ASSERT_NO_FATAL_FAILURE(PickAStructureInTheViewer());

    // A quiz on it, two answers right, then finished.
    const int answered = AnswerAQuiz(2);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(answered, 0);
    const std::string title = TextOf(QuizResultsView::Names::Title);
    EXPECT_FALSE(title.empty());
    EXPECT_EQ(TextOf(QuizResultsView::Names::Score), std::to_string(answered));
    const std::string score = TextOf(QuizResultsView::Names::Score) + " " + TextOf(QuizResultsView::Names::ScoreTotal);
    EXPECT_TRUE(NoDialog());
    Capture("results");

    // Back to the model, and a second quiz: the first is in its history.
    Click(QuizResultsView::Names::Viewer);
    WaitFor("MainViewerView");
    ASSERT_NO_FATAL_FAILURE(PickAStructureInTheViewer());
    AnswerAQuiz(0);
    ASSERT_FALSE(HasFatalFailure());
    auto rows = Root().Q(QuizResultsView::Names::History)->Query({}, QuizResultsView::Classes::Row);
    ASSERT_EQ(rows.size(), 1u) << "the first quiz among the earlier results";
    EXPECT_EQ(TextOf(rows[0]->Q({}, QuizResultsView::Classes::RowTitle).get()), title);
    EXPECT_EQ(TextOf(rows[0]->Q({}, QuizResultsView::Classes::RowScore).get()), score);
    Capture("history");

    // Nothing below the results: Escape leads home.
    PressKey(SDLK_ESCAPE);
    WaitFor("HomeScreenView");
    EXPECT_TRUE(NoDialog());
  }

  Language language_;
  testing::TempDir backendData_{"velmora-journey-backend"};
  std::unique_ptr<testing::BackendProcess> backend_;
  std::unique_ptr<FullApplicationScene> app_;
};

TEST_F(JourneyWindowTest, TheLessonRoadInEnglish) { LessonRoad(kEnglish); }

TEST_F(JourneyWindowTest, TheLessonRoadInRussian) { LessonRoad(kRussian); }

TEST_F(JourneyWindowTest, TheQuizRoadInEnglish) { QuizRoad(kEnglish); }

TEST_F(JourneyWindowTest, TheQuizRoadInRussian) { QuizRoad(kRussian); }

}  // namespace
}  // namespace velmora
