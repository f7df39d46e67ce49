#pragma once

#include <memory>
#include <optional>
#include <map>
#include <string>
#include <vector>

#include "app/analytics/IAnalyticsService.h"
#include "app/settings/ISettingsService.h"
#include "engine/core/Container.h"
#include "engine/core/Task.h"
#include "quiz/IQuizRecords.h"
#include "quiz/IQuizSessionFactory.h"
#include "quiz/IStructureReferences.h"
#include "quiz/QuizScreenView.h"
#include "scene/services/VisibilitySnapshot.h"
#include "ui/localization/ILocalizationService.h"
#include "ui/localization/StructureDisplayName.h"
#include "ui/screens/ScreenPresenter.h"
#include "viewer/facade/ISceneFacade.h"

namespace velmora {

// Runs one quiz on the 3D scene: creates the session for the requested
// structures (or resumes a stored quiz), shows each question, checks the
// answers in choice or typed mode, scores them (+20 correct, -10 wrong,
// never below 0; a question offered afresh after a mode or language switch
// scores again), stores the quiz after every
// answer and when it is left, and at the end records the result and opens
// the results screen on a cleared history. A quiz left with every question
// answered is recorded as finished.
class QuizScreenPresenter : public ScreenPresenter {
 public:
  static constexpr int CorrectPoints = 20;
  static constexpr int WrongPoints = -10;
  static constexpr std::string_view TitleKey = "quiz.title.default";
  static constexpr std::string_view TitleFallback = "Quiz";
  // The title lists the structures as the display names show them again.
  static constexpr std::string_view TitleSeparator = StructureDisplayName::kListSeparator;

  using Deps = engine::Inject<engine::InjectArg<std::shared_ptr<QuizScreenView>>, ISceneFacade, ISettingsService,
                              IQuizSessionFactory, ILocalizationService, INavigationService, IAnalyticsService,
                              IQuizRecords, IStructureReferences, ILogService>;
  QuizScreenPresenter(std::shared_ptr<QuizScreenView> view, std::shared_ptr<ISceneFacade> scene,
                      std::shared_ptr<ISettingsService> settings, std::shared_ptr<IQuizSessionFactory> factory,
                      std::shared_ptr<ILocalizationService> localization, std::shared_ptr<INavigationService> navigation,
                      std::shared_ptr<IAnalyticsService> analytics, std::shared_ptr<IQuizRecords> records,
                      std::shared_ptr<IStructureReferences> references, std::shared_ptr<ILogService> log);

  void Open(const ScreenArgs& args) override;
  void Close() override;

  // The stored form of a naming language: the base code, Russian for a
  // blank code, else the code in lower case.
  static std::string NormalizeLanguage(const std::string& code);

  const std::shared_ptr<IQuizSession>& Session() const { return session_; }
  int Score() const { return score_; }
  int Answered() const { return answered_; }
  int Correct() const { return correct_; }
  const std::string& QuizId() const { return quizId_; }
  const std::string& NamingLanguage() const { return namingLanguage_; }
  bool AsksModelNames() const { return modelNames_; }

 protected:
  void OnDispose() override;

 private:
  bool TypedMode();
  std::string ModeText();
  void Subscribe();
  void Unsubscribe();
  QuizSettings BuildQuizSettings(const QuizStartOptions& request, bool listKind);
  std::string BuildQuizTitle(const std::vector<std::shared_ptr<engine::GameObject>>& targets);
  void ShowQuizStep(const QuizStep& step);
  void OnBaseLanguage();
  void OnSettingsLanguage();
  void OnOptionChosen(int index);
  void OnTypedText(std::string text) { OnTypedTextChanged(text); }
  void OnTypedAnswer(std::string text) { OnTypedAnswerSubmitted(text); }
  void OnTypedTextChanged(const std::string& text);
  void OnTypedAnswerSubmitted(const std::string& text);
  void Answer(const std::string& answer, bool ok);
  void RecordAnswer(const std::string& answer, bool ok);
  void ShowNextQuestion();
  void ToggleAnswerMode();
  void ApplyAnswerMode();
  // Asks the names in `code`: the model's own names (`modelNames`, the base
  // button) or the interface language's (the settings button).
  void SetNamingLanguage(const std::string& code, bool modelNames);
  // Whether a quiz asked in `code` asks the model's own names rather than the
  // interface's.
  bool AsksModelNamesIn(const std::string& code) const;
  void UpdateCameraInsets();
  // Re-applies the insets while a session that moves the camera over several
  // frames reports it still moving; stops once another session runs.
  engine::Task<void> WaitForCameraSettleAsync();
  void ResetCameraInsets();
  void Finish();
  void Leave();
  void TearDown();
  // The 0-based question the user is on, or the next one once it is answered.
  int Position() const;

  std::shared_ptr<QuizScreenView> view_;
  std::shared_ptr<ISceneFacade> scene_;
  std::shared_ptr<ISettingsService> settings_;
  std::shared_ptr<IQuizSessionFactory> factory_;
  std::shared_ptr<ILocalizationService> localization_;
  std::shared_ptr<IAnalyticsService> analytics_;
  std::shared_ptr<IQuizRecords> records_;
  std::shared_ptr<IStructureReferences> references_;

  std::shared_ptr<IQuizSession> session_;
  std::string namingLanguage_;
  // Whether the model's own names are asked (the base button is marked).
  bool modelNames_ = false;
  std::vector<std::string> suggestionNames_;
  std::vector<std::shared_ptr<engine::GameObject>> wrongTargets_;
  std::vector<std::shared_ptr<engine::GameObject>> targets_;
  std::any visibilityState_;
  std::string quizId_;
  // The title the quiz was started with (blank: made from its targets).
  std::string title_;
  std::optional<SavedQuiz> savedQuiz_;
  std::optional<QuizResult> storedResult_;
  int score_ = 0;
  int answered_ = 0;
  int correct_ = 0;
  // Each answered question's index with whether its latest answer was right
  // (a resumed run starts from its stored answers).
  std::map<int, bool> answeredQuestions_;
  bool subscribed_ = false;
};

}  // namespace velmora
