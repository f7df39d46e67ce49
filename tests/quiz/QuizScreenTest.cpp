// Whole quizzes through the screens on the sample model, in the stand-alone
// viewer, on the simulated clock: started from the main viewer's quiz
// button, answered by clicking and by typing, finished, and read back from
// the history and the newest stored result.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextField.h"
#include "main_viewer/MainViewerView.h"
#include "quiz/IQuizRecords.h"
#include "quiz/IQuizResultsQuery.h"
#include "quiz/PresetQuizSession.h"
#include "quiz/QuizHistoryView.h"
#include "quiz/QuizResultsView.h"
#include "quiz/QuizScreenPresenter.h"
#include "quiz/QuizScreenView.h"
#include "quiz/SceneQuizSession.h"
#include "root/StandaloneViewerScene.h"
#include "support/EngineTest.h"
#include "ui/navigation/NavigationService.h"
#include "viewer/ISceneObjectRegistry.h"
#include "viewer/pins/IStructureInfoState.h"
#include "viewer/picking/IPickingSwitch.h"
#include "viewer/selection/ISelectionService.h"

namespace velmora {
namespace {

using engine::ui::Button;
using engine::ui::Label;

class QuizScreenTest : public testing::EngineTest {
 protected:
  QuizScreenTest() { engine::Screen::SetSize(1280, 800); }
  ~QuizScreenTest() override { viewer_.reset(); }

  void Start() {
    viewer_ = StandaloneViewerScene::Load();
    ASSERT_TRUE(Until([&] {
      auto task = viewer_->Loader()->StartTask();
      return task.IsValid() && task.IsCompleted();
    }, 60.0));
    Frames(2);
  }
  template <class T>
  std::shared_ptr<T> Get() {
    return viewer_->Container().Resolve<T>();
  }
  NavigationService& Navigation() { return *std::dynamic_pointer_cast<NavigationService>(Get<INavigationService>()); }
  const ScreenRecord& Top() { return Navigation().History().back().record; }
  std::string TopName() { return Top().registration->Name(); }
  std::shared_ptr<engine::ui::VisualElement> Root() { return Top().view->DocumentRoot(); }
  std::shared_ptr<engine::GameObject> Structure(std::string_view name) {
    for (const auto& object : Get<ISceneObjectRegistry>()->AllStructures()) {
      if (engine::IsAlive(object) && object->GetName() == name) return object;
    }
    return nullptr;
  }
  void Click(std::string_view name) {
    auto button = Root()->Q<Button>(name);
    ASSERT_NE(button, nullptr) << name;
    button->Clicked().Invoke();
    Frames(1);
  }
  std::string Text(std::string_view name) {
    auto label = Root()->Q<engine::ui::TextElement>(name);
    return label ? label->Text() : "<missing>";
  }
  // Selects a structure and presses the viewer's quiz button.
  void StartQuizOn(std::string_view name) {
    auto structure = Structure(name);
    ASSERT_NE(structure, nullptr) << name;
    Get<ISelectionService>()->Select(structure);
    Frames(2);
    Click(MainViewerView::Names::Quiz);
    Frames(2);
    ASSERT_EQ(TopName(), "QuizScreenView");
    presenter_ = std::static_pointer_cast<QuizScreenPresenter>(Top().presenter);
    ASSERT_TRUE(presenter_->Session());
  }
  const QuizStep& Step() { return presenter_->Session()->CurrentStep(); }
  // Clicks the option button showing the text.
  void ChooseOption(const std::string& text) {
    for (int i = 0; i < QuizScreenView::OptionCount; ++i) {
      auto name = std::string(QuizScreenView::Names::OptionPrefix) + std::to_string(i);
      auto button = Root()->Q<Button>(name);
      auto label = button ? button->Q<Label>(std::string_view{}, QuizScreenView::Classes::OptionText) : nullptr;
      if (label && label->Text() == text && button->GetComputedStyle().display != engine::ui::DisplayStyle::None) {
        Click(name);
        return;
      }
    }
    FAIL() << "no option " << text;
  }
  // A wrong option of the current question.
  std::string WrongOption() {
    for (const auto& option : Step().Options) {
      if (option != Step().Answer) return option;
    }
    return {};
  }
  // Types a part of the answer and picks the suggestion that is the answer.
  void TypeAnswer(const std::string& typed, const std::string& pick) {
    auto field = Root()->Q<engine::ui::TextField>(QuizScreenView::Names::AnswerField);
    ASSERT_NE(field, nullptr);
    field->SetValue(typed);
    Frames(1);
    auto suggestions = Root()->Q(QuizScreenView::Names::Suggestions);
    ASSERT_NE(suggestions, nullptr);
    for (const auto& button : suggestions->Query<Button>(std::string_view{}, QuizScreenView::Classes::Suggestion)) {
      if (button->Tooltip() == pick) {
        button->Clicked().Invoke();
        Frames(1);
        return;
      }
    }
    FAIL() << "no suggestion " << pick << " for " << typed;
  }

  std::unique_ptr<StandaloneViewerScene> viewer_;
  std::shared_ptr<QuizScreenPresenter> presenter_;
};

TEST_F(QuizScreenTest, APinQuizRunsFromTheQuizButtonToItsResultAndHistory) {
  Start();
  auto info = Get<IStructureInfoState>();
  const bool pinsShownBefore = info->PinsShown();
  StartQuizOn("Humerus.lt");
  auto session = std::dynamic_pointer_cast<PresetQuizSession>(presenter_->Session());
  ASSERT_NE(session, nullptr) << "the humerus has pins";
  ASSERT_EQ(session->Count(), 2);
  EXPECT_FALSE(Get<IPickingSwitch>()->IsPickingEnabled());
  EXPECT_EQ(Text(QuizScreenView::Names::Question), "1/2");
  ASSERT_TRUE(engine::IsAlive(Step().Target));
  EXPECT_TRUE(Step().Target->ActiveInHierarchy());

  // Question 1: clicked, right; switching to typing and answering again adds nothing.
  ChooseOption(Step().Answer);
  EXPECT_EQ(presenter_->Score(), 20);
  Click(QuizScreenView::Names::TypedMode);
  TypeAnswer(Step().Answer.substr(0, 4), Step().Answer);
  EXPECT_EQ(presenter_->Score(), 20);
  EXPECT_EQ(presenter_->Correct(), 1);
  Click(QuizScreenView::Names::Next);
  EXPECT_EQ(Text(QuizScreenView::Names::Question), "2/2");

  // Question 2: typed, in another letter case, wrong first pick.
  std::string answer = Step().Answer;
  std::string other = session->Steps()[0].PinId() == answer ? session->Steps()[1].PinId() : session->Steps()[0].PinId();
  TypeAnswer(engine::text::ToUpper(other.substr(0, 3)), other);
  EXPECT_EQ(presenter_->Score(), 10);
  Seconds(65);
  Click(QuizScreenView::Names::Next);  // the last question: the quiz ends

  ASSERT_EQ(TopName(), "QuizResultsView");
  EXPECT_EQ(Navigation().History().size(), 1u) << "the results replace the history";
  EXPECT_EQ(Text(QuizResultsView::Names::Score), "1");
  EXPECT_EQ(Text(QuizResultsView::Names::ScoreTotal), "/ 2");
  EXPECT_EQ(Text(QuizResultsView::Names::Percent), "50%");
  EXPECT_EQ(Text(QuizResultsView::Names::Duration), "1:05");
  EXPECT_FALSE(Text(QuizResultsView::Names::Feedback).empty());
  EXPECT_TRUE(Get<IPickingSwitch>()->IsPickingEnabled());
  EXPECT_EQ(info->PinsShown(), pinsShownBefore);
  EXPECT_FALSE(Get<IQuizRecords>()->GetLatestQuizSet()) << "a finished quiz is no quiz in progress";

  // The history screen by its name, then the newest result as the profile opens it.
  Navigation().OpenByName("QuizHistoryView");
  Frames(2);
  ASSERT_EQ(TopName(), "QuizHistoryView");
  EXPECT_EQ(Text(QuizHistoryView::Names::ResultCount), "1");
  EXPECT_EQ(Text(QuizHistoryView::Names::Average), "50%");
  EXPECT_EQ(Text(QuizHistoryView::Names::ScoreSum), "10");
  EXPECT_EQ(Root()->Q(QuizHistoryView::Names::Chart)->ChildCount(), 1);
  auto newest = Get<IQuizResultsQuery>()->RecentResults(1);
  ASSERT_EQ(newest.size(), 1u);
  Navigation().Open<QuizResultsView>(
      {QuizProgress(newest[0].Correct, newest[0].Total), newest[0], QuizResultsOrigin::FromProfile});
  Frames(2);
  EXPECT_EQ(Text(QuizResultsView::Names::Score), "1");
  EXPECT_EQ(Text(QuizResultsView::Names::ScoreTotal), "/ 2");
  EXPECT_EQ(newest[0].Score, 10);
  EXPECT_EQ(newest[0].ElapsedSeconds, 65);
  Click(QuizResultsView::Names::Back);
  EXPECT_EQ(TopName(), "QuizHistoryView");
}

TEST_F(QuizScreenTest, AStructureQuizLeftHalfWayResumesAtItsQuestionAndScoresEachQuestionOnce) {
  Start();
  StartQuizOn("Femur.lt");
  auto session = std::dynamic_pointer_cast<SceneQuizSession>(presenter_->Session());
  ASSERT_NE(session, nullptr) << "the femur has no pins";
  ASSERT_GE(session->Count(), 4);
  EXPECT_EQ(session->Mode(), SceneQuizMode::Isolation);
  // Wrong with 0 points stays 0; right gives 20; wrong then gives 10.
  ChooseOption(WrongOption());
  EXPECT_EQ(presenter_->Score(), 0);
  Click(QuizScreenView::Names::Next);
  ChooseOption(Step().Answer);
  EXPECT_EQ(presenter_->Score(), 20);
  Click(QuizScreenView::Names::Next);
  const std::string third = Step().Answer;
  // Left on the third question before answering it.
  const std::string quizId = presenter_->QuizId();
  Navigation().OpenByName("QuizHistoryView");
  Frames(2);
  auto saved = Get<IQuizRecords>()->TryGetQuizSet(quizId);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->Answered, 2);
  EXPECT_EQ(saved->Position, 2);
  EXPECT_TRUE(Get<IPickingSwitch>()->IsPickingEnabled());

  // The home screen's list resumes it: the same question, the same score.
  Navigation().OpenByName("QuizScreenView", {SavedQuizArgument(quizId)});
  Frames(2);
  presenter_ = std::static_pointer_cast<QuizScreenPresenter>(Top().presenter);
  ASSERT_TRUE(presenter_->Session());
  EXPECT_EQ(Step().Number, 3);
  EXPECT_EQ(Step().Answer, third);
  EXPECT_EQ(presenter_->Score(), 20);
  ChooseOption(Step().Answer);
  Click(QuizScreenView::Names::Finish);
  ASSERT_EQ(TopName(), "QuizResultsView");
  auto result = Get<IQuizResultsQuery>()->RecentResults(1).at(0);
  EXPECT_EQ(result.Correct, 2);
  EXPECT_EQ(result.Total, session->Count());
  EXPECT_EQ(result.Score, 40);
  EXPECT_EQ(result.Answers.size(), 3u);
  EXPECT_EQ(result.WrongIds.size(), 1u);
  EXPECT_FALSE(Get<IQuizRecords>()->TryGetQuizSet(quizId));
  EXPECT_EQ(Text(QuizResultsView::Names::Score), "2");
}

}  // namespace
}  // namespace velmora
