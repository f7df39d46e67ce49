// Whole quizzes through the screens on the sample model, in the stand-alone
// viewer, on the simulated clock: started from the main viewer's quiz
// button, answered by clicking and by typing, finished, and read back from
// the history and the newest stored result.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Text.h"
#include "engine/scene/Camera.h"
#include "home/IHomeQuizSource.h"
#include "home/QuizLaunchArgument.h"
#include "quiz/IQuizFeedbackMessages.h"
#include "quiz/IQuizHistoryStore.h"
#include "quiz/IQuizRecords.h"
#include "quiz/IQuizResultsQuery.h"
#include "quiz/PresetQuizSession.h"
#include "quiz/QuizFeedbackMessages.h"
#include "quiz/QuizHistoryView.h"
#include "quiz/QuizResultsView.h"
#include "quiz/QuizViewerTest.h"
#include "quiz/QuizSessionFactory.h"
#include "quiz/SceneQuizSession.h"
#include "quiz/StructureReferences.h"
#include "scene/regions/IRegionKeyState.h"
#include "scene/services/VisibilitySnapshot.h"
#include "scene/structures/IStructureObjectList.h"
#include "engine/scene/Renderer.h"
#include "engine/ui/UiEvents.h"
#include "ui/layout/SectionNavBar.h"
#include "support/EngineTest.h"
#include "viewer/picking/IPickingSwitch.h"
#include "viewer/pins/IStructureInfoState.h"

namespace velmora {
namespace {

class QuizScreenTest : public testing::QuizViewerTest<testing::EngineTest> {
 protected:
  QuizScreenTest() { engine::Screen::SetSize(1280, 800); }
  void Start() { StartViewer(); }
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

  // Question 1: clicked, right; switched to typing, the same question is
  // answered again and scores again, still one right question.
  ChooseOption(Step().Answer);
  EXPECT_EQ(presenter_->Score(), 20);
  Click(QuizScreenView::Names::TypedMode);
  TypeAnswer(Step().Answer.substr(0, 4), Step().Answer);
  EXPECT_EQ(presenter_->Score(), 40);
  EXPECT_EQ(presenter_->Correct(), 1);
  Click(QuizScreenView::Names::Next);
  EXPECT_EQ(Text(QuizScreenView::Names::Question), "2/2");

  // Question 2: typed, in another letter case, wrong first pick.
  std::string answer = Step().Answer;
  std::string other = session->Steps()[0].PinId() == answer ? session->Steps()[1].PinId() : session->Steps()[0].PinId();
  TypeAnswer(engine::text::ToUpper(other.substr(0, 3)), other);
  EXPECT_EQ(presenter_->Score(), 30);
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
  EXPECT_EQ(Text(QuizHistoryView::Names::ScoreSum), "30");
  EXPECT_EQ(Root()->Q(QuizHistoryView::Names::Chart)->ChildCount(), 1);
  auto newest = Get<IQuizResultsQuery>()->RecentResults(1);
  ASSERT_EQ(newest.size(), 1u);
  Navigation().Open<QuizResultsView>(
      {QuizProgress(newest[0].Correct, newest[0].Total), newest[0], QuizResultsOrigin::FromProfile});
  Frames(2);
  EXPECT_EQ(Text(QuizResultsView::Names::Score), "1");
  EXPECT_EQ(Text(QuizResultsView::Names::ScoreTotal), "/ 2");
  EXPECT_EQ(newest[0].Score, 30);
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

  // The home screen's card shows it and resumes it with its own argument:
  // the same question, the same score.
  auto card = Get<IHomeQuizSource>()->GetLatestQuiz();
  ASSERT_TRUE(card);
  EXPECT_EQ(card->QuizId, quizId);
  EXPECT_EQ(card->AnsweredCount, 2);
  EXPECT_EQ(card->QuestionCount, session->Count());
  EXPECT_EQ(card->Score, 20);
  Navigation().OpenByName("QuizScreenView", {QuizLaunchArgument(quizId)});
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
  EXPECT_EQ(Text(QuizResultsView::Names::ScoreTotal), "/ " + std::to_string(session->Count()))
      << "correct / total, not correct / (correct + distinct wrong answers)";
}

// Switching the answer mode after an answer offers the same question afresh;
// answering it again scores again and replaces its stored record.
TEST_F(QuizScreenTest, AQuestionAnsweredAgainAfterAModeSwitchScoresAndIsRecordedAgain) {
  Start();
  StartQuizOn("Femur.lt");
  const std::string quizId = presenter_->QuizId();
  const std::string answer = Step().Answer;
  auto stored = [&] { return Get<IQuizRecords>()->TryGetQuizSet(quizId); };
  auto shown = [&](std::string_view name) {
    auto element = Root()->Q(name);
    return element && element->Style().display != engine::ui::DisplayStyle::None;
  };
  ChooseOption(WrongOption());
  EXPECT_EQ(presenter_->Score(), 0);
  Click(QuizScreenView::Names::TypedMode);
  EXPECT_EQ(Step().Number, 1) << "the same question";
  EXPECT_EQ(Step().Answer, answer);
  EXPECT_FALSE(shown(QuizScreenView::Names::Next)) << "asked again";
  TypeAnswer(answer, answer);  // the whole name: every bone of the model is a suggestion
  EXPECT_EQ(presenter_->Score(), 20);
  auto quiz = stored();
  ASSERT_TRUE(quiz);
  ASSERT_EQ(quiz->Answers.size(), 1u) << "one record for the question";
  EXPECT_EQ(quiz->Answers[0].QuestionIndex, 0);
  EXPECT_TRUE(quiz->Answers[0].IsCorrect);
  EXPECT_EQ(quiz->Answers[0].GivenAnswer, answer);
  EXPECT_EQ(quiz->Score, 20);
  EXPECT_EQ(quiz->Correct, 1);
  EXPECT_EQ(quiz->Answered, 1) << "one question answered";

  Click(QuizScreenView::Names::ChoiceMode);
  EXPECT_EQ(Step().Number, 1);
  const std::string wrong = WrongOption();
  ChooseOption(wrong);
  EXPECT_EQ(presenter_->Score(), 10);
  quiz = stored();
  ASSERT_TRUE(quiz);
  ASSERT_EQ(quiz->Answers.size(), 1u);
  EXPECT_FALSE(quiz->Answers[0].IsCorrect);
  EXPECT_EQ(quiz->Answers[0].GivenAnswer, wrong);
  EXPECT_EQ(quiz->Score, 10);
  EXPECT_EQ(quiz->Correct, 0) << "the latest answer of the question counts";
  EXPECT_EQ(quiz->Answered, 1);
}

// The two naming buttons in every interface language: "my language" asks
// the interface's display names, "model names" the display names of the
// model's own naming language (English), never keys; the marked button says
// which the choices are.
TEST_F(QuizScreenTest, TheNamingButtonsSwitchBetweenTheInterfacesAndTheModelsDisplayNames) {
  struct Case {
    const char* language;
    const char* ownName;    // Femur.lt in the interface language
    const char* modelName;  // Femur.lt in the model's naming language
  };
  const Case cases[] = {{"ru", "Бедренная кость (слева)", "Femur (left)"}, {"en", "Femur (left)", "Femur (left)"}};
  Start();
  auto localization = Get<ILocalizationService>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    localization->SetLanguage(c.language);
    Get<ISettingsService>()->SetLanguageCode(c.language);
    Frames(1);
    StartQuizOn("Femur.lt");
    auto session = std::dynamic_pointer_cast<SceneQuizSession>(presenter_->Session());
    ASSERT_NE(session, nullptr);
    auto marked = [&](std::string_view name) {
      auto button = Root()->Q(name);
      return button && button->ClassListContains(QuizScreenView::Classes::ActiveButton);
    };
    auto expectNames = [&](const std::string& femur, bool model) {
      const auto names = session->AnswerNames();
      EXPECT_NE(std::find(names.begin(), names.end(), femur), names.end()) << femur;
      for (const auto& name : names) {
        EXPECT_FALSE(engine::text::EndsWith(name, ".lt") || engine::text::EndsWith(name, ".rt")) << name;
      }
      // The choices on the buttons are the names of the mode in force.
      for (const auto& option : Step().Options) {
        EXPECT_NE(std::find(names.begin(), names.end(), option), names.end()) << option;
        EXPECT_FALSE(OptionNamed(option).empty()) << option;
      }
      EXPECT_EQ(marked(QuizScreenView::Names::BaseLanguage), model);
      EXPECT_EQ(marked(QuizScreenView::Names::SettingsLanguage), !model);
      EXPECT_EQ(presenter_->AsksModelNames(), model);
    };
    expectNames(c.ownName, false);
    Click(QuizScreenView::Names::BaseLanguage);
    expectNames(c.modelName, true);
    Click(QuizScreenView::Names::SettingsLanguage);
    expectNames(c.ownName, false);
    Click(QuizScreenView::Names::Finish);
    Click(QuizResultsView::Names::Viewer);
    Frames(2);
  }
}

// Stored records are read back from the preferences file, which may hold any
// numbers: the screens show them within their bounds.
TEST_F(QuizScreenTest, StoredNumbersOutOfRangeAreShownWithinBounds) {
  Start();
  auto store = Get<IQuizHistoryStore>();
  auto stored = [&](const std::string& id, int correct, int total, std::int64_t finished) {
    QuizResult result;
    result.Id = id;
    result.Correct = correct;
    result.Total = total;
    result.Score = INT_MAX;
    result.FinishedTicks = finished;
    store->SaveQuizResult(result);
  };
  stored("older", 2, 4, INT64_MIN);
  stored("newest", INT_MAX, 1, INT64_MAX);
  Navigation().OpenByName("QuizHistoryView");
  Frames(2);
  EXPECT_EQ(Text(QuizHistoryView::Names::ResultCount), "2");
  EXPECT_EQ(Text(QuizHistoryView::Names::Average), "75%");
  EXPECT_EQ(Text(QuizHistoryView::Names::ScoreSum), std::to_string(INT_MAX));
  EXPECT_EQ(Root()->Q(QuizHistoryView::Names::Chart)->ChildCount(), 2);

  auto newest = Get<IQuizResultsQuery>()->RecentResults(1).at(0);
  Navigation().Open<QuizResultsView>(
      {QuizProgress(newest.Correct, newest.Total), newest, QuizResultsOrigin::FromProfile});
  Frames(2);
  EXPECT_EQ(Text(QuizResultsView::Names::Score), "1");
  EXPECT_EQ(Text(QuizResultsView::Names::ScoreTotal), "/ 1");
  EXPECT_EQ(Text(QuizResultsView::Names::Percent), "100%");

  // A quiz in progress resumed with the largest score and time keeps them.
  Click(QuizResultsView::Names::Viewer);
  Frames(2);
  StartQuizOn("Femur.lt");
  const std::string quizId = presenter_->QuizId();
  ChooseOption(Step().Answer);
  Click(QuizScreenView::Names::Next);
  Navigation().OpenByName("QuizHistoryView");
  Frames(2);
  auto quiz = Get<IQuizRecords>()->TryGetQuizSet(quizId);
  ASSERT_TRUE(quiz);
  quiz->Score = INT_MAX - 5;
  quiz->ElapsedSeconds = INT_MAX;
  store->SaveQuizSet(*quiz);
  Navigation().OpenByName("QuizScreenView", {QuizLaunchArgument(quizId)});
  Frames(2);
  presenter_ = std::static_pointer_cast<QuizScreenPresenter>(Top().presenter);
  ASSERT_TRUE(presenter_->Session());
  ChooseOption(Step().Answer);
  EXPECT_EQ(presenter_->Score(), INT_MAX);
  Seconds(2);
  EXPECT_EQ(Text(QuizScreenView::Names::Timer), QuizScreenView::FormatTime(INT_MAX));
}

TEST_F(QuizScreenTest, AQuizLeftAfterItsLastAnswerIsRecordedAsFinished) {
  Start();
  StartQuizOn("Humerus.lt");
  const std::string quizId = presenter_->QuizId();
  ChooseOption(Step().Answer);
  Click(QuizScreenView::Names::Next);
  ChooseOption(WrongOption());
  // Left without pressing Finish.
  Navigation().OpenByName("QuizHistoryView");
  Frames(2);
  EXPECT_FALSE(Get<IQuizRecords>()->TryGetQuizSet(quizId));
  EXPECT_FALSE(Get<IQuizRecords>()->GetLatestQuizSet()) << "no unresumable latest quiz";
  auto results = Get<IQuizResultsQuery>()->RecentResults(5);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].Correct, 1);
  EXPECT_EQ(results[0].Total, 2);
  EXPECT_EQ(results[0].Score, 10);
  EXPECT_EQ(Text(QuizHistoryView::Names::ResultCount), "1");
}

// Each case answers the first questions of a structure quiz in order
// (true = the right option) and finishes: +20 for a right answer, -10 for a
// wrong one, never below 0, and the feedback line comes from the band of
// correct / total.
TEST_F(QuizScreenTest, ScoresAndFeedbackBandsFollowTheAnswerSequence) {
  struct Case {
    std::vector<bool> answers;
    int score;
  };
  const std::vector<Case> cases{
      {{false}, 0},                      // a wrong first answer stays at 0
      {{true, false}, 10},               // 20 - 10
      {{false, true}, 20},               // the floor does not carry a debt
      {{true, false, false, true}, 20},  // 20, 10, 0, 20
      {{true, true, true, true}, 80},
  };
  Start();
  auto feedback = std::dynamic_pointer_cast<QuizFeedbackMessages>(Get<IQuizFeedbackMessages>());
  ASSERT_NE(feedback, nullptr);
  auto inBand = [](const std::vector<std::string>& band, const std::string& line) {
    return std::find(band.begin(), band.end(), line) != band.end();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("case with score " + std::to_string(c.score));
    StartQuizOn("Femur.lt");
    const int total = presenter_->Session()->Count();
    ASSERT_GE(total, static_cast<int>(c.answers.size()));
    int correct = 0;
    for (std::size_t i = 0; i < c.answers.size(); ++i) {
      if (i > 0) Click(QuizScreenView::Names::Next);
      ChooseOption(c.answers[i] ? Step().Answer : WrongOption());
      correct += c.answers[i];
    }
    EXPECT_EQ(presenter_->Score(), c.score);
    EXPECT_EQ(presenter_->Correct(), correct);
    Click(QuizScreenView::Names::Finish);
    ASSERT_EQ(TopName(), "QuizResultsView");
    EXPECT_EQ(Text(QuizResultsView::Names::Score), std::to_string(correct));
    EXPECT_EQ(Text(QuizResultsView::Names::ScoreTotal), "/ " + std::to_string(total));
    const float percent = correct * 100.0f / total;
    const auto& band = percent < 40 ? feedback->LowBand() : percent < 80 ? feedback->MiddleBand() : feedback->TopBand();
    EXPECT_TRUE(inBand(band, Text(QuizResultsView::Names::Feedback))) << percent << "%";
    EXPECT_EQ(Get<IQuizResultsQuery>()->RecentResults(1).at(0).Score, c.score);
    Click(QuizResultsView::Names::Viewer);
    Frames(2);
    ASSERT_EQ(TopName(), "MainViewerView");
  }
}

TEST_F(QuizScreenTest, TheCameraClearsToThePlainBackgroundOnlyWhileTheQuizIsShown) {
  Start();
  auto camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  camera->SetClearFlags(engine::CameraClearFlags::Skybox);
  const engine::Color own{0.2f, 0.3f, 0.4f, 1};
  camera->SetBackgroundColor(own);
  StartQuizOn("Femur.lt");
  EXPECT_EQ(camera->GetClearFlags(), engine::CameraClearFlags::SolidColor);
  auto background = camera->GetBackgroundColor();
  EXPECT_TRUE(background == QuizScreenView::DarkBackground || background == QuizScreenView::LightBackground);
  // The covered viewer's hide ends after its fade, after the quiz set its
  // background: the quiz's stays.
  Frames(12);
  EXPECT_EQ(camera->GetBackgroundColor(), background);
  Navigation().OpenByName("QuizHistoryView");
  Frames(2);
  EXPECT_EQ(camera->GetClearFlags(), engine::CameraClearFlags::Skybox);
  EXPECT_EQ(camera->GetBackgroundColor(), own);
}

TEST_F(QuizScreenTest, AnUnknownStoredQuizLeavesAtOnceAndStoresNothing) {
  Start();
  Navigation().OpenByName("QuizScreenView", {SavedQuizArgument("no-such-quiz")});
  Frames(2);
  EXPECT_EQ(TopName(), "MainViewerView");
  EXPECT_TRUE(Get<IPickingSwitch>()->IsPickingEnabled());
  EXPECT_FALSE(Get<IQuizRecords>()->GetLatestQuizSet());
  EXPECT_TRUE(Get<IQuizResultsQuery>()->RecentResults(5).empty());
}

TEST_F(QuizScreenTest, TypedTextSuggestsEveryNameContainingItInAnyCase) {
  Start();
  StartQuizOn("Femur.lt");
  Click(QuizScreenView::Names::TypedMode);
  auto field = Root()->Q<engine::ui::TextField>(QuizScreenView::Names::AnswerField);
  ASSERT_NE(field, nullptr);
  auto suggestions = [&](const std::string& typed) {
    field->SetValue(typed);
    Frames(1);
    std::vector<std::string> names;
    for (const auto& button : Root()->Q(QuizScreenView::Names::Suggestions)
                                  ->Query<engine::ui::Button>(std::string_view{}, QuizScreenView::Classes::Suggestion)) {
      names.push_back(button->Tooltip());
    }
    return names;
  };
  EXPECT_TRUE(suggestions("   ").empty()) << "a blank text suggests nothing";
  // A letter in, to the end, in capitals.
  const std::string typed = engine::text::ToUpper(Step().Answer.substr(1));
  auto found = suggestions(typed);
  EXPECT_LE(found.size(), static_cast<std::size_t>(QuizScreenView::MaxSuggestions));
  for (const auto& name : found) {
    EXPECT_TRUE(engine::text::Contains(name, typed, engine::text::StringComparison::OrdinalIgnoreCase)) << name;
  }
  EXPECT_NE(std::find(found.begin(), found.end(), Step().Answer), found.end()) << Step().Answer << " is among them";
}

TEST_F(QuizScreenTest, OpeningTheInfoPopUpHidesTheHintForLaterQuizzes) {
  Start();
  auto shown = [&](std::string_view name) {
    auto element = Root()->Q(name);
    return element && element->Style().display != engine::ui::DisplayStyle::None &&
           element->Style().visibility != engine::ui::Visibility::Hidden;
  };
  StartQuizOn("Femur.lt");
  EXPECT_TRUE(shown(QuizScreenView::Names::Hint));
  EXPECT_FALSE(shown(QuizScreenView::Names::InfoPopup));
  Click(QuizScreenView::Names::Info);
  EXPECT_TRUE(shown(QuizScreenView::Names::InfoPopup));
  EXPECT_FALSE(shown(QuizScreenView::Names::Hint));
  Click(QuizScreenView::Names::Info);
  EXPECT_FALSE(shown(QuizScreenView::Names::InfoPopup)) << "a second press closes it";
  Navigation().NavigateBack();
  Frames(2);
  StartQuizOn("Femur.lt");
  EXPECT_FALSE(shown(QuizScreenView::Names::Hint));
}

// A structure of a highlighted kind (an artery) is asked among the shown
// structures: every other shown part of the model wears the see-through look
// and the asked one keeps its own materials, whether the highlight setting
// (the render toggle) is on or off.
TEST_F(QuizScreenTest, AHighlightedQuestionTurnsEverythingElseSeeThroughWhateverTheHighlightSetting) {
  StartViewer("bone_artery_head");
  auto registry = Get<ISceneObjectRegistry>();
  std::shared_ptr<engine::GameObject> artery;
  for (const auto& object : registry->AllStructures()) {
    if (object->ActiveInHierarchy() && SceneQuizSession::TypeToken(object.get()).starts_with("artery")) {
      artery = object;
      break;
    }
  }
  ASSERT_NE(artery, nullptr) << "the sample model has arteries";
  using Materials = std::vector<std::shared_ptr<engine::Material>>;
  auto materials = [](const std::shared_ptr<engine::GameObject>& object) {
    auto renderer = object->GetComponent<engine::Renderer>();
    return renderer ? renderer->GetSharedMaterials() : Materials{};
  };
  std::vector<std::pair<std::shared_ptr<engine::GameObject>, Materials>> before;
  for (const auto& object : registry->AllStructures()) before.emplace_back(object, materials(object));
  for (const bool toggle : {false, true}) {
    SCOPED_TRACE(toggle ? "highlight setting on" : "highlight setting off");
    Get<ISettingsService>()->SetRenderToggle(toggle);
    Get<ISelectionService>()->Select(artery);
    Frames(2);
    Click(MainViewerView::Names::Quiz);
    Frames(2);
    ASSERT_EQ(TopName(), "QuizScreenView");
    presenter_ = std::static_pointer_cast<QuizScreenPresenter>(Top().presenter);
    auto session = std::dynamic_pointer_cast<SceneQuizSession>(presenter_->Session());
    ASSERT_NE(session, nullptr);
    ASSERT_EQ(session->Mode(), SceneQuizMode::Highlight);
    const auto target = Step().Target;
    ASSERT_NE(target, nullptr);
    int seeThrough = 0;
    for (const auto& [object, own] : before) {
      if (!object->ActiveInHierarchy() || own.empty()) continue;
      if (object == target) {
        EXPECT_EQ(materials(object), own) << "the asked structure keeps its own materials";
      } else {
        EXPECT_EQ(materials(object).size(), own.size() + 1) << object->GetName() << " is see-through";
        ++seeThrough;
      }
    }
    EXPECT_GT(seeThrough, 1);
    Click(QuizScreenView::Names::Finish);
    Click(QuizResultsView::Names::Viewer);
    Frames(2);
    for (const auto& [object, own] : before) EXPECT_EQ(materials(object), own) << object->GetName() << " restored";
  }
}

// The results carry the section bar: the 3D viewer's section is marked after
// a quiz, the profile's when the profile opened them, and each item opens its
// section (installed once however often the screen is shown).
TEST_F(QuizScreenTest, TheResultsSectionBarMarksWhereTheyWereOpenedFromAndOpensASection) {
  Start();
  auto current = [&](std::string_view item) {
    auto element = Root()->Q(item);
    return element && element->ClassListContains(SectionNavBar::CurrentClass);
  };
  auto clickSection = [&](std::string_view item) {
    auto element = Root()->Q(item);
    ASSERT_NE(element, nullptr) << item;
    element->SendEvent(*std::make_unique<engine::ui::ClickEvent>());
    Frames(2);
  };
  StartQuizOn("Femur.lt");
  ChooseOption(Step().Answer);
  Click(QuizScreenView::Names::Finish);
  ASSERT_EQ(TopName(), "QuizResultsView");
  for (const auto& item : SectionNavBar::Items) ASSERT_NE(Root()->Q(item.elementName), nullptr) << item.elementName;
  EXPECT_TRUE(current(SectionNavBar::ViewerItem));
  EXPECT_FALSE(current(SectionNavBar::ProfileItem));
  EXPECT_FALSE(current(SectionNavBar::HomeItem));

  // Opened from the profile with the newest result.
  auto newest = Get<IQuizResultsQuery>()->RecentResults(1).at(0);
  Navigation().Open<QuizResultsView>(
      {QuizProgress(newest.Correct, newest.Total), newest, QuizResultsOrigin::FromProfile});
  Frames(2);
  EXPECT_TRUE(current(SectionNavBar::ProfileItem));
  EXPECT_FALSE(current(SectionNavBar::ViewerItem));
  auto view = std::static_pointer_cast<QuizResultsView>(Top().view);
  view->SetActiveSection("  ");
  EXPECT_EQ(view->ActiveSection(), SectionNavBar::ProfileItem) << "a blank name keeps the marked section";
  EXPECT_TRUE(current(SectionNavBar::ProfileItem));

  // The viewer's item opens the viewer, once; back and again, still once.
  const auto depth = Navigation().History().size();
  clickSection(SectionNavBar::ViewerItem);
  ASSERT_EQ(TopName(), "MainViewerView");
  EXPECT_EQ(Navigation().History().size(), depth + 1);
  Navigation().NavigateBack();
  Frames(2);
  ASSERT_EQ(TopName(), "QuizResultsView");
  EXPECT_TRUE(current(SectionNavBar::ProfileItem));
  clickSection(SectionNavBar::ViewerItem);
  ASSERT_EQ(TopName(), "MainViewerView");
  EXPECT_EQ(Navigation().History().size(), depth + 1) << "the bar is installed once";
}

// Back from the results, the model is shown as the quiz found it.
TEST_F(QuizScreenTest, BackToTheModelFromTheResultsShowsTheModelAsTheQuizFoundIt) {
  Start();
  std::vector<std::string> shown;
  for (const auto& object : Get<ISceneObjectRegistry>()->AllStructures()) {
    if (object->ActiveSelf()) shown.push_back(object->GetName());
  }
  ASSERT_FALSE(shown.empty());
  StartQuizOn("Femur.lt");
  // The viewer hands the quiz the registry's snapshot of the model.
  const auto* options = std::any_cast<QuizStartOptions>(&Navigation().History().back().args.At(0));
  ASSERT_NE(options, nullptr);
  const auto* snapshot = std::any_cast<VisibilitySnapshot>(&options->Snapshot);
  ASSERT_NE(snapshot, nullptr) << "the quiz start carries a visibility snapshot";
  EXPECT_EQ(snapshot->VisibleKeys, shown);
  EXPECT_EQ(snapshot->Name, Get<IRegionKeyState>()->ContentId());
  EXPECT_FALSE(snapshot->Name.empty());
  ChooseOption(Step().Answer);
  Click(QuizScreenView::Names::Finish);
  ASSERT_EQ(TopName(), "QuizResultsView");
  Click(QuizResultsView::Names::Viewer);
  Frames(2);
  ASSERT_EQ(TopName(), "MainViewerView");
  std::vector<std::string> after;
  for (const auto& object : Get<ISceneObjectRegistry>()->AllStructures()) {
    if (object->ActiveSelf()) after.push_back(object->GetName());
  }
  EXPECT_EQ(after, shown);
}

// The timer label shows whole minutes and the seconds of the minute, from
// the engine's clock; a negative start counts as 0.
TEST_F(QuizScreenTest, TheTimerShowsMinutesAndSecondsOfTheElapsedTime) {
  Start();
  StartQuizOn("Femur.lt");
  auto view = std::static_pointer_cast<QuizScreenView>(Top().view);
  const std::pair<int, const char*> cases[] = {{0, "0:00"},    {9, "0:09"},   {10, "0:10"},    {59, "0:59"},
                                               {60, "1:00"},   {600, "10:00"}, {3600, "60:00"}, {-5, "0:00"}};
  for (const auto& [seconds, shown] : cases) {
    view->StartTimer(seconds);
    EXPECT_EQ(Text(QuizScreenView::Names::Timer), shown) << seconds;
    EXPECT_EQ(view->GetElapsedSeconds(), std::max(0, seconds)) << seconds;
  }
  view->StartTimer(59);
  Seconds(1.3);
  EXPECT_EQ(Text(QuizScreenView::Names::Timer), "1:00") << "the ticker carries the minute over";
  EXPECT_EQ(view->GetElapsedSeconds(), 60);
}

// The 3D view is framed beside the quiz panel from the start, and answering
// (which shows the Next button) does not move it again.
TEST_F(QuizScreenTest, TheCameraIsFramedBesideThePanelFromTheFirstQuestion) {
  Start();
  auto camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  StartQuizOn("Femur.lt");
  Frames(3);
  const auto framed = camera->GetRect();
  EXPECT_GT(framed.x, 0.1f) << "the panel's side is left to it";
  EXPECT_LT(framed.x, 0.48f);
  ChooseOption(WrongOption());
  Frames(3);
  EXPECT_FLOAT_EQ(camera->GetRect().x, framed.x);
  EXPECT_FLOAT_EQ(camera->GetRect().width, framed.width);
  Click(QuizScreenView::Names::Finish);
  EXPECT_FLOAT_EQ(camera->GetRect().x, 0.0f) << "the whole screen again after the quiz";
}

// One picked structure starts a quiz of its whole kind: every active,
// pickable structure whose type begins like the picked one's, and no other.
TEST_F(QuizScreenTest, APickedStructureAsksEveryActiveStructureOfItsKind) {
  Start();
  auto structures = Get<IStructureObjectList>();
  auto typeOf = [&](const std::shared_ptr<engine::GameObject>& object) {
    auto record = structures->FindStructureInfo(*object);
    return record ? record->Type : std::string();
  };
  // One bone switched off before the quiz is not asked.
  std::shared_ptr<engine::GameObject> hidden;
  for (const auto& object : Get<ISceneObjectRegistry>()->AllStructures()) {
    if (object->GetName() != "Femur.lt" && typeOf(object).starts_with("bone") && object->ActiveSelf()) {
      hidden = object;
      break;
    }
  }
  ASSERT_NE(hidden, nullptr);
  hidden->SetActive(false);
  std::vector<std::string> expected, others;
  for (const auto& object : Get<ISceneObjectRegistry>()->AllStructures()) {
    if (!object->ActiveInHierarchy()) continue;
    (typeOf(object).starts_with("bone") ? expected : others).push_back(StructureReferences::StructureId(object.get()));
  }
  ASSERT_GT(expected.size(), 10u) << "the sample model has many bones";
  ASSERT_FALSE(others.empty()) << "and structures of other kinds";
  StartQuizOn("Femur.lt");
  auto session = std::dynamic_pointer_cast<SceneQuizSession>(presenter_->Session());
  ASSERT_NE(session, nullptr);
  auto ids = session->QuestionIds();
  std::sort(ids.begin(), ids.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ids, expected);
  EXPECT_EQ(std::find(ids.begin(), ids.end(), StructureReferences::StructureId(hidden.get())), ids.end());
}

// A quiz started from its question ids alone (as the catalogue starts one)
// keeps its questions as its structures and its own title.
TEST_F(QuizScreenTest, AQuizOfQuestionIdsStoresThemAsItsStructuresWithItsTitle) {
  Start();
  QuizStartOptions options;
  options.StartQuestionIds = std::vector<std::string>{"str:Femur.lt", "str:Tibia.lt", "str:No such bone"};
  options.Title = "Quiz: legs";
  Navigation().OpenByName("QuizScreenView", {options});
  Frames(2);
  ASSERT_EQ(TopName(), "QuizScreenView");
  presenter_ = std::static_pointer_cast<QuizScreenPresenter>(Top().presenter);
  ASSERT_TRUE(presenter_->Session());
  EXPECT_EQ(presenter_->Session()->Count(), 2) << "the ids found in the scene";
  ChooseOption(Step().Answer);
  Click(QuizScreenView::Names::Finish);
  ASSERT_EQ(TopName(), "QuizResultsView");
  EXPECT_EQ(Text(QuizResultsView::Names::Title), "Quiz: legs");
  auto result = Get<IQuizResultsQuery>()->RecentResults(1).at(0);
  EXPECT_EQ(result.Subject.Title, "Quiz: legs");
  auto labels = engine::text::Split(result.Subject.TargetsLabel, ',');
  EXPECT_EQ(labels.size(), 2u) << result.Subject.TargetsLabel;
  EXPECT_NE(result.Subject.TargetsLabel.find("str:Femur.lt"), std::string::npos);
}

}  // namespace
}  // namespace velmora
