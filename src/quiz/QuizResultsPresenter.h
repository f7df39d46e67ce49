#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Container.h"
#include "home/QuizStartOptions.h"
#include "quiz/IQuizFeedbackMessages.h"
#include "quiz/IQuizResultsQuery.h"
#include "quiz/IStructureReferences.h"
#include "quiz/QuizResultsView.h"
#include "ui/localization/ILocalizationService.h"
#include "ui/screens/ScreenPresenter.h"
#include "ui/screens/ScreenRegistry.h"
#include "viewer/facade/ISceneFacade.h"

namespace velmora {

// The results of a quiz run, opened by the quiz screen (on a cleared
// history) or by the profile with the newest stored result. Arguments:
// QuizProgress first (required), then in any order a QuizStartOptions (the
// quiz played), a VisibilitySnapshot, a QuizResult and a QuizResultsOrigin.
// Offers a replay of the same structures, a return to the 3D viewer (with
// the model's visibility as the quiz found it) and back.
class QuizResultsPresenter : public ScreenPresenter {
 public:
  static constexpr std::string_view QuizScreenName = "QuizScreenView";
  static constexpr std::string_view ViewerScreenName = "MainViewerView";
  static constexpr std::string_view ProfileScreenName = "ProfileView";
  static constexpr std::string_view TitleKey = "quiz.title.default";
  static constexpr std::string_view TitleFallback = "Quiz";
  static constexpr int EarlierResults = 6;

  using Deps = engine::Inject<engine::InjectArg<std::shared_ptr<QuizResultsView>>, INavigationService,
                              IQuizFeedbackMessages, ISceneFacade, IQuizResultsQuery, IStructureReferences,
                              ILocalizationService, ILogService, ScreenRegistry>;
  QuizResultsPresenter(std::shared_ptr<QuizResultsView> view, std::shared_ptr<INavigationService> navigation,
                       std::shared_ptr<IQuizFeedbackMessages> feedback, std::shared_ptr<ISceneFacade> scene,
                       std::shared_ptr<IQuizResultsQuery> results, std::shared_ptr<IStructureReferences> references,
                       std::shared_ptr<ILocalizationService> localization, std::shared_ptr<ILogService> log,
                       std::shared_ptr<ScreenRegistry> screens);

  void Open(const ScreenArgs& args) override;
  void Close() override;

  static std::string FormatDuration(int seconds);
  static std::string FormatScore(int correct, int total);
  static std::string FormatPercent(float percent);
  static bool IsStructureId(const std::string& text);
  ResultSummary BuildHistoryRow(const QuizResult& result);

  const std::optional<QuizStartOptions>& PlayedQuiz() const { return playedQuiz_; }
  QuizResultsOrigin Origin() const { return origin_; }

 protected:
  void OnDispose() override;

 private:
  using ObjectPtr = std::shared_ptr<engine::GameObject>;
  void RestoreOptionsFromResult();
  std::vector<ObjectPtr> ResolveDescriptorObjects(const QuizSubject& subject);
  std::vector<ObjectPtr> ResolveQuestionObjects(const QuizResult& result);
  static std::vector<ObjectPtr> NormalizeQuizObjects(const std::vector<ObjectPtr>& objects);
  std::vector<ObjectPtr> GetQuizObjects();
  std::optional<QuizStartOptions> TryBuildRetryOptions();
  // A stored result whose structures are not in the scene replays over its
  // own scene: the loading screen's arguments that load it and then start
  // the quiz over the result's structure ids; none without a scene or ids.
  std::optional<ScreenArgs> SceneReplayArgs() const;
  std::any CaptureVisibility();
  void RestoreVisibility(const std::any& snapshot);
  void OnRetryClicked();
  void OnBackClicked();
  void ReturnToViewer();
  void Subscribe();
  void Unsubscribe();
  // Clears the history and opens a screen known only by its name (the
  // viewer and the profile sit above the quiz in the layers).
  void ResetAndOpenByName(std::string_view name);

  std::shared_ptr<QuizResultsView> view_;
  std::shared_ptr<IQuizFeedbackMessages> feedback_;
  std::shared_ptr<ISceneFacade> scene_;
  std::shared_ptr<IQuizResultsQuery> results_;
  std::shared_ptr<IStructureReferences> references_;
  std::shared_ptr<ILocalizationService> localization_;
  std::shared_ptr<ScreenRegistry> screens_;
  QuizProgress progress_;
  std::optional<QuizResult> result_;
  std::any returnSnapshot_;
  std::optional<QuizStartOptions> playedQuiz_;
  QuizResultsOrigin origin_ = QuizResultsOrigin::FromQuiz;
  bool subscribed_ = false;
};

}  // namespace velmora
