// The stand-alone viewer in a real window, as a new user meets it: the
// language it opens in and the tool rows with a check box, measured with the
// window's own fonts and looked at in the drawn frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/PreferencesStore.h"
#include "engine/scene/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextElement.h"
#include "engine/desktop/DesktopTest.h"
#include "main_viewer/MainViewerView.h"
#include "root/StandaloneViewerScene.h"
#include "ui/navigation/NavigationService.h"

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

}  // namespace
}  // namespace velmora
