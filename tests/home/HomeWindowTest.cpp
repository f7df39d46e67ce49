// The home screen in a window, with the application's texts and layout.
// With VELMORA_SCREENSHOT_DIR set, the frames are also written there as
// home-en.png and home-ru.png.
#include <limits>

#include "WindowSession.h"
#include "engine/core/Window.h"
#include "home/HomeScreenView.h"
#include "home/support/HomeShellTest.h"

namespace velmora::testing {
namespace {

class HomeWindowTest : public WindowShellTest<HomeShellTest, StartView> {
 protected:
  HomeWindowTest() : WindowShellTest(true) {}
  void SetUp() override {
    WindowShellTest::SetUp();
    if (this->IsSkipped() || this->HasFatalFailure()) return;
    UseItemOpener();
  }
  std::shared_ptr<engine::Texture2D> Capture(const std::string& language) {
    Frames(10);
    return WindowSession::Capture("home-" + language);
  }
  // The frame's colour at the centre of an element (the frame is stored bottom row first).
  engine::Color CentreOf(const engine::Texture2D& frame, std::string_view name) {
    auto bound = home_->DocumentRoot()->Q(name)->WorldBound();
    return WindowSession::At(frame, bound.x + bound.width / 2, bound.y + bound.height / 2);
  }
  std::string TextOf(std::string_view name) { return home_->DocumentRoot()->Q<engine::ui::TextElement>(name)->Text(); }

  std::shared_ptr<HomeScreenView> home_;
};

TEST_F(HomeWindowTest, TheHomeScreenShowsItsChipsAndTheTourInEnglishAndRussian) {
  for (std::string language : {"en", "ru"}) {
    container_.Resolve<ILocalizationService>()->SetLanguage(language);
    Navigation().OpenByName("HomeScreenView");
    home_ = std::static_pointer_cast<HomeScreenView>(History().History().back().record.view);
    auto frame = Capture(language);
    ASSERT_TRUE(frame);
    const bool ru = language == "ru";
    EXPECT_EQ(TextOf("chip-arm-right"), ru ? "Правая рука" : "Right arm");
    EXPECT_EQ(TextOf(HomeTour::Names::Title), ru ? "Выберите область тела" : "Choose a body region");
    EXPECT_EQ(TextOf(HomeScreenView::Names::Start), std::string(HomeScreenView::kLandscapeStartPrefix) +
                                                        (ru ? "Открыть 3D-модель" : "Open the 3D model"));
    // The selected chip carries the accent colour (blue), the others do not;
    // the tour card is drawn over the page.
    auto selected = CentreOf(*frame, "chip-arm-right");
    auto other = CentreOf(*frame, "chip-arm-left");
    EXPECT_GT(selected.b, selected.r + 0.2f) << "the selected chip";
    EXPECT_LT(other.b, other.r + 0.1f) << "an unselected chip";
    auto card = home_->DocumentRoot()->Q(HomeTour::Names::Card)->WorldBound();
    EXPECT_GT(card.width, 100.0f);
    // The dimming around the spotlight is darker than the lit preview.
    auto dimmed = WindowSession::At(*frame, 20, 300);
    auto lit = CentreOf(*frame, HomeFilterChips::Names::PreviewContainer);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, lit.r + lit.g + lit.b + 0.01f);
    Navigation().NavigateBack();
    Seconds(0.3);
  }
}

// A long result list scrolls inside the search column: the page keeps its
// place, and a name that takes two lines gets a row of two lines.
TEST_F(HomeWindowTest, ALongResultListScrollsInItsColumnAndATwoLineNameGetsATallerRow) {
  container_.Resolve<ILocalizationService>()->SetLanguage("ru");
  Navigation().OpenByName("HomeScreenView");
  home_ = std::static_pointer_cast<HomeScreenView>(History().History().back().record.view);
  Frames(5);
  auto root = home_->DocumentRoot();
  const auto fieldBefore = root->Q(HomeScreenView::Names::SearchField)->WorldBound();
  root->Q<engine::ui::TextField>(HomeScreenView::Names::SearchField)->SetValue("бедр");
  Frames(3);
  const std::string shortName = "Бедренная кость (слева)";
  const std::string longName = "Промежуточная широкая мышца бедра (слева)";
  std::vector<HomeSearchRow> rows;
  for (int i = 0; i < 60; ++i) rows.push_back({"Структуры", i % 2 ? longName : shortName, "v|" + std::to_string(i)});
  home_->SetSearchResults(rows);
  Frames(5);

  const auto fieldAfter = root->Q(HomeScreenView::Names::SearchField)->WorldBound();
  EXPECT_FLOAT_EQ(fieldAfter.y, fieldBefore.y) << "the field stays where it was";
  EXPECT_FLOAT_EQ(fieldAfter.height, fieldBefore.height) << "the field keeps its height";
  const auto results = root->Q(HomeScreenView::Names::Results)->WorldBound();
  const auto page = root->Q("home-main")->WorldBound();
  EXPECT_LE(results.y + results.height, page.y + page.height + 0.5f) << "the list ends inside the page";
  auto shown = root->Query<engine::ui::VisualElement>({}, HomeScreenView::Classes::ResultRow);
  ASSERT_GE(shown.size(), 4u);
  for (std::size_t i = 0; i + 1 < 4; ++i) {
    const auto row = shown[i]->WorldBound();
    const auto next = shown[i + 1]->WorldBound();
    EXPECT_GE(next.y + 0.5f, row.y + row.height) << "row " << i << " and the next do not overlap";
  }
  EXPECT_GT(shown[1]->WorldBound().height, shown[0]->WorldBound().height + 8.0f) << "the two-line name's row is taller";
}

// The card of a quiz just begun: its progress and its time (minutes and
// seconds) each keep to one line, inside the card's item, in both languages
// and in a wide, a small and a narrow window.
TEST_F(HomeWindowTest, TheQuizCardKeepsItsProgressAndItsTimeOnOneLineEach) {
  quizzes_->quizzes.push_back({"quiz-1", "Humerus", "", false, 10, 0, 0, 0});
  struct Size {
    int width, height;
  };
  for (auto [width, height] : {Size{1280, 800}, Size{800, 600}, Size{480, 800}}) {
    for (std::string language : {"en", "ru"}) {
      const std::string size = std::to_string(width) + "x" + std::to_string(height);
      SCOPED_TRACE(language + " " + size);
      engine::Window::SetResolution(width, height, engine::FullScreenMode::Windowed);
      container_.Resolve<ILocalizationService>()->SetLanguage(language);
      Navigation().OpenByName("HomeScreenView");
      home_ = std::static_pointer_cast<HomeScreenView>(History().History().back().record.view);
      Frames(10);
      WindowSession::Capture("home-quiz-" + language + "-" + size);
      auto item = home_->DocumentRoot()->Q({}, HomeScreenView::Classes::QuizItem);
      ASSERT_NE(item, nullptr);
      const auto itemBox = item->WorldBound();
      auto texts = item->Query<engine::ui::Label>({}, HomeScreenView::Classes::QuizMetaText);
      ASSERT_EQ(texts.size(), 2u);
      EXPECT_EQ(texts[1]->Text(), "0:00");
      for (const auto& text : texts) {
        const auto box = text->WorldBound();
        const auto line = engine::ui::TextElement::MeasurerOf(*text).Measure(
            text->Text(), engine::ui::TextElement::LayoutParamsOf(*text), std::numeric_limits<float>::quiet_NaN());
        EXPECT_LE(box.height, line.y + 0.5f) << "\"" << text->Text() << "\" keeps to one line";
        EXPECT_GE(box.width + 0.5f, line.x) << "\"" << text->Text() << "\" has the room of its text";
        EXPECT_GE(box.x + 0.5f, itemBox.x);
        EXPECT_LE(box.x + box.width, itemBox.x + itemBox.width + 0.5f) << "\"" << text->Text() << "\" inside the item";
        EXPECT_LE(box.y + box.height, itemBox.y + itemBox.height + 0.5f) << "\"" << text->Text() << "\" inside the item";
      }
      Navigation().NavigateBack();
      Seconds(0.3);
    }
  }
}

}  // namespace
}  // namespace velmora::testing
