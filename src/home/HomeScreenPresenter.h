#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/prefs/IJsonRecordStore.h"
#include "app/settings/ISettingsService.h"
#include "engine/core/Container.h"
#include "home/HomeScreenView.h"
#include "ui/overlay/ILoadingOverlay.h"
#include "home/HomeSearch.h"
#include "home/HomeTexts.h"
#include "home/IHomeQuizSource.h"
#include "home/SavedViewerState.h"
#include "ui/screens/ScreenPresenter.h"
#include "viewer/facade/ISceneFacade.h"

namespace velmora {

// The home screen's presenter: opens the 3D viewer for the chosen key set
// through the loading screen (or first offers to continue a saved view of
// the same set), runs the built-in search and opens its results, lists the
// latest quiz on the quiz card and starts it, opens the section screens and
// forwards the window buttons.
class HomeScreenPresenter : public ScreenPresenter {
 public:
  static constexpr std::string_view kHomeRoute = "home";
  static constexpr std::string_view kKeySetSeparator = "+";
  static constexpr std::string_view kQuizTitleKey = "home.quiz.title";
  static constexpr std::string_view kQuizTitleFallback = "Quiz";
  static constexpr std::string_view kQuizProgressKey = "home.quiz.progress";
  static constexpr std::string_view kQuizProgressFallback = "{0} of {1} answered";

  using Deps = engine::Inject<INavigationService, engine::InjectArg<std::shared_ptr<HomeScreenView>>, ISceneFacade,
                              ISettingsService, IJsonRecordStore, ILocalizationService,
                              engine::InjectOptional<IHomeQuizSource>, ILogService,
                              engine::InjectOptional<ILoadingOverlay>>;
  HomeScreenPresenter(std::shared_ptr<INavigationService> navigation, std::shared_ptr<HomeScreenView> view,
                      std::shared_ptr<ISceneFacade> scene, std::shared_ptr<ISettingsService> settings,
                      std::shared_ptr<IJsonRecordStore> records, std::shared_ptr<ILocalizationService> localization,
                      std::shared_ptr<IHomeQuizSource> quizzes, std::shared_ptr<ILogService> log,
                      std::shared_ptr<ILoadingOverlay> overlay = nullptr);

  void Open(const ScreenArgs& args) override;
  void Close() override;

  void OpenViewerFromHome();
  void OpenViewerOrPromptContinue(const std::string& keySet);
  void OpenViewerWithSelection(const std::string& selection);
  void ContinueSavedViewer();
  void RestartViewer();
  void OpenQuizFromHome(const std::string& quizId);
  void RefreshQuizList();
  void SearchHome(const std::string& query);
  void OpenHomeSearchResult(const std::string& value);

  // The canonical form of a key set: each part reduced to its region
  // category, blanks and repeats dropped, sorted ignoring case.
  static std::string NormalizeCategoryKeySet(std::string_view keySet);
  static std::string MapCategoryAlias(std::string_view part);

  const std::string& PendingKeySet() const { return pendingKeySet_; }
  const HomeSearch& Search() const { return search_; }

 protected:
  void OnDispose() override;

 private:
  template <class... Args, class Handler>
  void On(engine::Event<Args...>& event, Handler handler) {
    subscriptions_.push_back(event.Subscribe(std::move(handler)));
  }

  std::shared_ptr<HomeScreenView> view_;
  std::shared_ptr<ISceneFacade> scene_;
  std::shared_ptr<ISettingsService> settings_;
  std::shared_ptr<IJsonRecordStore> records_;
  std::shared_ptr<IHomeQuizSource> quizzes_;
  HomeTexts texts_;
  std::string pendingKeySet_;
  std::optional<SavedViewerState> pendingViewerState_;
  HomeSearch search_;
  // The rows of the last keystroke, written over by the next one.
  std::vector<HomeSearchRow> searchRows_;
  std::vector<engine::EventSubscription> subscriptions_;
};

}  // namespace velmora
