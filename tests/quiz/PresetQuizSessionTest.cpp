// The pin quiz on the sample model: names of pins without a translation, a
// start that fails, and a quiz whose remaining pins cannot be shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/SettingsRecord.h"
#include "quiz/PresetQuizSession.h"
#include "quiz/QuizResultsView.h"
#include "quiz/QuizViewerTest.h"
#include "support/EngineTest.h"
#include "ui/ShellTestSupport.h"
#include "viewer/facade/ISceneFacade.h"
#include "viewer/pins/IStructureInfoState.h"

namespace velmora {
namespace {

class PresetQuizSessionTest : public testing::QuizViewerTest<testing::EngineTest> {
 protected:
  PresetQuizSessionTest() { engine::Screen::SetSize(1280, 800); }
  std::unique_ptr<PresetQuizSession> Session(const std::string& host, std::string language,
                                             std::shared_ptr<ILocalizationService> localization = nullptr) {
    auto object = Structure(host);
    EXPECT_NE(object, nullptr) << host;
    if (!localization) localization = Get<ILocalizationService>();
    return std::make_unique<PresetQuizSession>(std::vector{object}, std::nullopt, std::vector{object},
                                               std::move(localization), Get<ISceneFacade>(), std::move(language),
                                               log_, std::nullopt, std::string(LanguageCodes::Default));
  }
  std::shared_ptr<testing::RecordingLog> log_ = std::make_shared<testing::RecordingLog>();
};

TEST_F(PresetQuizSessionTest, APinWithoutATranslationIsNamedByItsBaseNameNeverByItsKey) {
  StartViewer();
  auto localization = std::make_shared<testing::FakeLocalization>();
  localization->texts["en"]["Humerus.lt.Greater tubercle"] = "Tuberculum majus";
  auto session = Session("Humerus.lt", "en", localization);
  ASSERT_TRUE(session->Start());
  auto names = session->AnswerNames();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Medial epicondyle", "Tuberculum majus"}));
  // The options of both questions carry the same two names.
  for (int question = 0; question < 2; ++question) {
    auto options = session->CurrentStep().Options;
    std::sort(options.begin(), options.end());
    EXPECT_EQ(options, names) << "question " << question + 1;
    session->Next();
  }
  // In the base naming language the pins are asked by their own names.
  session->SetNamingLanguage(std::string(LanguageCodes::Default));
  EXPECT_EQ(session->GetStepDisplayName(session->Steps()[0]), session->Steps()[0].PinId());
  // An interface that speaks the base language asks in its own names.
  localization->code = std::string(LanguageCodes::Default);
  localization->texts[localization->code]["Humerus.lt.Greater tubercle"] = "Большой бугорок";
  std::vector<std::string> shown;
  for (const auto& step : session->Steps()) shown.push_back(session->GetStepDisplayName(step));
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::string>{"Medial epicondyle", "Большой бугорок"}));
  session->End();
}

TEST_F(PresetQuizSessionTest, APresetQuizThatCannotStartLeavesTheViewerAsItWas) {
  StartViewer();
  auto scene = Get<ISceneFacade>();
  auto info = Get<IStructureInfoState>();
  auto history = scene->Visibility().History();
  auto femur = Structure("Femur.lt");
  // The user's own isolation and pin display before the quiz.
  history->Isolate({femur});
  info->SetEnabled(false);
  info->SetPinsShown(true);
  Frames(1);
  auto session = Session("Femur.lt", std::string(LanguageCodes::Default));
  EXPECT_EQ(session->Count(), 0) << "the femur has no pins";
  EXPECT_FALSE(session->Start());
  session->End();
  Frames(1);
  EXPECT_TRUE(history->IsIsolated()) << "the user's isolation stays";
  EXPECT_FALSE(info->Enabled());
  EXPECT_TRUE(info->PinsShown());
}

// Answered the first pin, then the structure holding every further pin is
// gone: Next has nothing to ask, so the quiz ends instead of asking the
// answered pin again.
TEST_F(PresetQuizSessionTest, WhenNoLaterPinCanBeShownTheQuizEnds) {
  StartViewer();
  StartQuizOn("Humerus.lt");
  ASSERT_EQ(presenter_->Session()->Count(), 2);
  ChooseOption(Step().Answer);
  engine::GameObject::Destroy(Structure("Humerus.lt"));
  Frames(1);
  Click(QuizScreenView::Names::Next);
  Frames(1);
  ASSERT_EQ(TopName(), "QuizResultsView");
  EXPECT_EQ(Text(QuizResultsView::Names::Score), "1");
  EXPECT_EQ(Text(QuizResultsView::Names::ScoreTotal), "/ 2");
}

}  // namespace
}  // namespace velmora
