// The stand-alone viewer in a real window, as a new user meets it: the
// language it opens in and the tool rows with a check box, measured with the
// window's own fonts and looked at in the drawn frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/PreferencesStore.h"
#include "engine/core/Screen.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextElement.h"
#include "engine/desktop/DesktopTest.h"
#include "engine/desktop/SdlWindow.h"
#include "main_viewer/MainViewerView.h"
#include "root/StandaloneViewerScene.h"
#include "scene/services/ISceneObjectRegistry.h"
#include "ui/navigation/NavigationService.h"
#include "viewer/selection/ISelectedSet.h"

namespace velmora {
namespace {

namespace ui = engine::ui;

struct WindowCase {
  const char* name;
  int width;
  int height;
  const char* lang;    // the system's LANG, the only locale variable set
  const char* search;  // the search button's text in that language
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class ViewerWindowTest : public testing::DesktopTest, public ::testing::WithParamInterface<WindowCase> {
 protected:
  // Longer simulated frames: the start's loads and the window's entry take
  // fewer drawn frames.
  ViewerWindowTest() {
    options_.frameSeconds = 0.1;
    RestartEngine();
  }
  void SetUp() override { SetUpSized(GetParam().width, GetParam().height); }
  void TearDown() override {
    viewer_.reset();
    for (const auto& [name, value] : savedLocale_) {
      if (value) {
        ::setenv(name, value->c_str(), 1);
      } else {
        ::unsetenv(name);
      }
    }
    DesktopTest::TearDown();
  }

  // The main viewer's document once the start has ended.
  std::shared_ptr<ui::VisualElement> StartViewer() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* value = std::getenv(name);
      savedLocale_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(name);
    }
    ::setenv("LANG", GetParam().lang, 1);
    viewer_ = StandaloneViewerScene::Load();
    EXPECT_TRUE(Until([&] {
      auto task = viewer_->Loader()->StartTask();
      return task.IsValid() && task.IsCompleted();
    }, 60.0));
    Seconds(1.0);  // the window's entry and the framing have ended
    auto navigation = std::dynamic_pointer_cast<NavigationService>(viewer_->Container().Resolve<INavigationService>());
    if (!navigation || navigation->History().empty()) return nullptr;
    return navigation->History().back().record.view->DocumentRoot();
  }

  // Where a button draws its text: from the left of its content box,
  // wrapped at its width, centred vertically (panel units).
  static engine::Rect TextBox(const ui::TextElement& element) {
    auto bound = element.WorldBound();
    auto content = element.ContentRect();
    auto size = element.Measurer().Measure(element.PlainText(), element.LayoutParams(), content.width);
    return {bound.x + content.x, bound.y + content.y + (content.height - size.y) / 2, size.x, size.y};
  }

  // A frame pixel under a panel point.
  static engine::Color PixelAt(const engine::Texture2D& frame, const ui::Panel& panel, engine::Vector2 point) {
    auto screen = panel.PanelToScreen(point);
    return frame.GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }

  std::unique_ptr<StandaloneViewerScene> viewer_;
  std::vector<std::pair<const char*, std::optional<std::string>>> savedLocale_;
};

// Every tool row with a check box keeps its text clear of the box, in both
// languages, in a wide and in a narrow window; the screenshot shows the
// inside of each box in one colour, with no letter running through it.
TEST_P(ViewerWindowTest, TheViewerOpensInTheSystemLanguageAndNoRowTextRunsUnderItsCheckBox) {
  const auto& c = GetParam();
  auto root = StartViewer();
  ASSERT_NE(root, nullptr) << "the main viewer is shown";
  auto search = root->Q<ui::Button>(MainViewerView::Names::Search);
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->Text(), c.search);

  // With VELMORA_SCREENSHOT_DIR set, the frame is also written there.
  auto frame = testing::WindowSession::Capture(std::string("viewer-") + c.name);
  ASSERT_NE(frame, nullptr);
  auto* panel = root->GetPanel();
  ASSERT_NE(panel, nullptr);

  int rows = 0;
  for (const auto& button : root->Query<ui::Button>()) {
    if (!button->IsDisplayedInHierarchy()) continue;
    for (const auto& check : button->Query<ui::VisualElement>({}, "mv-check")) {
      ++rows;
      SCOPED_TRACE(button->Name() + " '" + button->PlainText() + "'");
      auto text = TextBox(*button);
      auto box = check->WorldBound();
      auto row = button->WorldBound();
      EXPECT_FALSE(text.Overlaps(box)) << "text " << text.x << ".." << text.XMax() << ", box " << box.x << ".."
                                       << box.XMax();
      EXPECT_LE(text.XMax(), row.XMax());
      EXPECT_LE(text.YMax(), row.YMax() + 0.5f) << "the row holds its text";
      // The inside of the box, two units in from its border, is one colour.
      auto first = PixelAt(*frame, *panel, {box.x + 4, box.y + 4});
      int other = 0;
      for (float y = box.y + 4; y <= box.YMax() - 4; y += 1) {
        for (float x = box.x + 4; x <= box.XMax() - 4; x += 1) other += !Near(PixelAt(*frame, *panel, {x, y}), first, 8);
      }
      EXPECT_EQ(other, 0) << "something is drawn inside the check box";
    }
  }
  EXPECT_EQ(rows, 3) << "isolate and the two read-aloud rows";
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ViewerWindowTest,
    ::testing::Values(WindowCase{"WideEnglish", 1280, 800, "en_US.UTF-8", "Search"},
                      WindowCase{"WideCLocale", 1280, 800, "C.UTF-8", "Search"},
                      WindowCase{"WideRussian", 1280, 800, "ru_RU.UTF-8", "Поиск"},
                      WindowCase{"NarrowEnglish", 900, 800, "en_US.UTF-8", "Search"},
                      WindowCase{"NarrowRussian", 900, 800, "ru_RU.UTF-8", "Поиск"}),
    [](const auto& info) { return std::string(info.param.name); });

// The viewer's gestures in the window, as a new user makes them: a click on
// the heart, one drag of 200 pixels to the right, a click beside the model,
// Reset view.
class ViewerGestureWindowTest : public ViewerWindowTest {
 protected:
  void MovePointer(int x, int y) {
    PushMouseMotion(x, y);
    Frames(1);
  }
  void ClickAt(int x, int y) {
    MovePointer(x, y);
    PushMouseButton(x, y, true);
    Frames(1);
    PushMouseButton(x, y, false);
    Frames(3);
  }
  // The window pixel (top-left origin) a world point is drawn at.
  static std::pair<int, int> PixelOf(const engine::Camera& camera, engine::Vector3 point) {
    auto screen = camera.WorldToScreenPoint(point);
    return {static_cast<int>(screen.x), static_cast<int>(static_cast<float>(engine::Screen::Height()) - screen.y)};
  }
  std::vector<std::string> Selected() {
    std::vector<std::string> names;
    for (const auto& object : viewer_->Container().Resolve<ISelectedSet>()->Items()) names.push_back(object->GetName());
    return names;
  }
  // Pixels of the frame's middle third that are not the viewport's clear
  // colour: the drawn model.
  int ModelPixels(const engine::Texture2D& frame) {
    const auto clear = viewer_->Camera()->GetBackgroundColor();
    int count = 0;
    for (int y = frame.Height() / 4; y < frame.Height() * 3 / 4; y += 4) {
      for (int x = frame.Width() / 3; x < frame.Width() * 2 / 3; x += 4) count += !Near(frame.GetPixel(x, y), clear, 6);
    }
    return count;
  }
};

TEST_P(ViewerGestureWindowTest, ADragWithTheHeartSelectedTurnsTheModelAndResetViewReturnsTheStartView) {
  auto root = StartViewer();
  ASSERT_NE(root, nullptr);
  auto camera = viewer_->Camera();
  const auto startPosition = camera->GetTransform()->GetPosition();
  const auto startRotation = camera->GetTransform()->GetRotation();
  std::shared_ptr<engine::GameObject> heart;
  for (const auto& object : viewer_->Container().Resolve<ISceneObjectRegistry>()->AllStructures()) {
    if (engine::IsAlive(object) && object->GetName() == "Heart") heart = object;
  }
  ASSERT_NE(heart, nullptr);
  const auto centre = heart->GetComponent<engine::Renderer>()->GetBounds().center;
  auto [x, y] = PixelOf(*camera, centre);
  ClickAt(x, y);
  ASSERT_EQ(Selected(), std::vector<std::string>{"Heart"});
  Seconds(1.0);

  MovePointer(x, y);
  PushMouseButton(x, y, true);
  Frames(1);
  for (int step = 1; step <= 20; ++step) MovePointer(x + 10 * step, y);
  PushMouseButton(x + 200, y, false);
  Seconds(2.0);
  auto turned = testing::WindowSession::Capture("viewer-dragged");
  ASSERT_NE(turned, nullptr);
  EXPECT_GT(ModelPixels(*turned), 200) << "the model is still drawn after the drag";
  auto shown = camera->WorldToScreenPoint(centre);
  EXPECT_GT(shown.z, 0.0f) << "the heart is in front of the camera";
  EXPECT_EQ(Selected(), std::vector<std::string>{"Heart"});

  // A click beside the model clears the selection: Reset view still acts,
  // and is drawn so.
  std::optional<std::pair<int, int>> empty;
  for (int gy = 2; gy <= 8 && !empty; ++gy) {
    for (int gx = 5; gx <= 8 && !empty; ++gx) {
      const float sx = engine::Screen::Width() * gx / 10.0f, sy = engine::Screen::Height() * gy / 10.0f;
      engine::RaycastHit hit;
      if (!engine::Physics::Raycast(camera->ScreenPointToRay({sx, sy, 0}), hit)) {
        empty = std::pair<int, int>{static_cast<int>(sx), static_cast<int>(engine::Screen::Height() - sy)};
      }
    }
  }
  ASSERT_TRUE(empty) << "a place beside the model";
  ClickAt(empty->first, empty->second);
  EXPECT_TRUE(Selected().empty());
  auto reset = root->Q<ui::Button>(MainViewerView::Names::ResetCamera);
  ASSERT_NE(reset, nullptr);
  EXPECT_FALSE(reset->ClassListContains(MainViewerView::Classes::Dimmed)) << "Reset view acts, so it is not dimmed";
  const auto box = reset->WorldBound();
  const auto at = reset->GetPanel()->PanelToScreen({box.x + box.width / 2, box.y + box.height / 2});
  ClickAt(static_cast<int>(at.x), static_cast<int>(static_cast<float>(engine::Screen::Height()) - at.y));
  Seconds(3.0);
  EXPECT_LT(engine::Vector3::Distance(camera->GetTransform()->GetPosition(), startPosition), 1e-3f)
      << "Reset view goes back to the start view";
  EXPECT_GT(std::fabs(engine::Quaternion::Dot(camera->GetTransform()->GetRotation(), startRotation)), 0.9999f);
  auto reset2 = testing::WindowSession::Capture("viewer-reset");
  ASSERT_NE(reset2, nullptr);
  EXPECT_GT(ModelPixels(*reset2), 200);
}

INSTANTIATE_TEST_SUITE_P(Window, ViewerGestureWindowTest,
                         ::testing::Values(WindowCase{"WideEnglish", 1280, 800, "en_US.UTF-8", "Search"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
