// The quiz screens in a real window, in English and in Russian: the quiz
// panel is drawn where its layout puts it, a right answer turns its option
// green in the frame, and the results show the score in the user's
// language. With VELMORA_SCREENSHOT_DIR set, the frames are also written there.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/desktop/DesktopTest.h"
#include "engine/ui/Panel.h"
#include "quiz/QuizResultsView.h"
#include "quiz/QuizViewerTest.h"
#include "ui/localization/ILocalizationService.h"

namespace velmora {
namespace {

namespace ui = engine::ui;

struct LanguageCase {
  const char* code;
  const char* finish;          // the finish button's text
  const char* resultsHeading;  // the results screen's heading
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.code; }

class QuizWindowTest : public testing::QuizViewerTest<testing::DesktopTest>,
                       public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void SetUp() override {
    SetUpSized(1280, 800);
  }
  void TearDown() override {
    viewer_.reset();
    DesktopTest::TearDown();
  }
  std::shared_ptr<engine::Texture2D> Capture(const std::string& name) {
    return testing::WindowSession::Capture(name + "-" + GetParam().code);
  }
  // The frame's pixel near the right end of an element, half-way down: the
  // element's own background, clear of its text.
  engine::Color RightEdgeOf(const engine::Texture2D& frame, const ui::VisualElement& element) {
    auto bound = element.WorldBound();
    auto screen = element.GetPanel()->PanelToScreen({bound.XMax() - 6, bound.y + bound.height / 2});
    return frame.GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }
};

TEST_P(QuizWindowTest, TheQuizAndItsResultsAreDrawnInTheUsersLanguage) {
  const auto& c = GetParam();
  StartViewer();
  Get<ILocalizationService>()->SetLanguage(c.code);
  Frames(2);
  StartQuizOn("Femur.lt");
  Seconds(1.0);  // the camera has framed the first structure
  EXPECT_EQ(Text(QuizScreenView::Names::Finish), c.finish);
  const std::string right = OptionNamed(Step().Answer);
  ASSERT_FALSE(right.empty());
  auto option = Root()->Q<ui::Button>(right);
  const int total = presenter_->Session()->Count();
  const engine::Color green{58 / 255.0f, 166 / 255.0f, 91 / 255.0f, 1};

  auto before = Capture("quiz");
  ASSERT_NE(before, nullptr);
  auto panel = Root()->Q(QuizScreenView::Names::Panel);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(Near(RightEdgeOf(*before, *option), option->GetComputedStyle().backgroundColor, 8))
      << "the option is drawn where its layout puts it";
  EXPECT_FALSE(Near(RightEdgeOf(*before, *option), green, 24));

  ChooseOption(Step().Answer);
  Frames(2);
  auto after = Capture("quiz-answered");
  ASSERT_NE(after, nullptr);
  EXPECT_TRUE(Near(RightEdgeOf(*after, *option), green, 8)) << "the right answer turns green";

  Click(QuizScreenView::Names::Finish);
  Seconds(1.0);  // the results screen's entry has ended
  ASSERT_EQ(TopName(), "QuizResultsView");
  Capture("quiz-results");
  EXPECT_EQ(Text("results-heading"), c.resultsHeading);
  EXPECT_EQ(Text(QuizResultsView::Names::Score), "1");
  EXPECT_EQ(Text(QuizResultsView::Names::ScoreTotal), "/ " + std::to_string(total));
}

// Nothing moves under the pointer while a question is shown: the boxes of
// the panel's controls stay where they were drawn while the clock runs, when
// the info pop-up is opened (the hint goes for good) and when it is closed.
TEST_P(QuizWindowTest, TheQuizControlsStayInPlaceWhileAQuestionIsShown) {
  StartViewer();
  Get<ILocalizationService>()->SetLanguage(GetParam().code);
  Frames(2);
  StartQuizOn("Femur.lt");
  Seconds(1.0);
  auto boxes = [&] {
    std::vector<std::pair<std::string, engine::Rect>> out;
    for (const auto& button : Root()->Q(QuizScreenView::Names::Panel)->Query<ui::Button>()) {
      if (button->GetComputedStyle().display == ui::DisplayStyle::None) continue;
      out.emplace_back(button->Name(), button->WorldBound());
    }
    return out;
  };
  auto expectSame = [](const auto& before, const auto& after, const char* when) {
    ASSERT_EQ(before.size(), after.size()) << when;
    for (std::size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(before[i].second, after[i].second) << before[i].first << " moved " << when;
    }
  };
  Capture("quiz-hint");
  const auto shown = boxes();
  ASSERT_GE(shown.size(), 8u) << "the language, mode, option, info and finish buttons";
  Seconds(8.0);
  expectSame(shown, boxes(), "as the clock ran");
  Click(QuizScreenView::Names::Info);
  Frames(2);
  expectSame(shown, boxes(), "when the info pop-up opened");
  Click(QuizScreenView::Names::Info);
  Frames(2);
  Capture("quiz-hint-gone");
  expectSame(shown, boxes(), "when the info pop-up closed");
}

INSTANTIATE_TEST_SUITE_P(Languages, QuizWindowTest,
                         ::testing::Values(LanguageCase{"en", "Finish", "Quiz results"},
                                           LanguageCase{"ru", "Завершить", "Результаты теста"}),
                         [](const auto& info) { return std::string(info.param.code); });

}  // namespace
}  // namespace velmora
