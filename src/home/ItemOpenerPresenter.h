#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Container.h"
#include "engine/core/MonoBehaviour.h"
#include "home/HomeTexts.h"
#include "home/ItemOpenRequest.h"
#include "home/QuizLaunchArgument.h"
#include "learning/IEntryCatalog.h"
#include "learning/IStructureGroupResolver.h"
#include "scene/loading/ISceneLoader.h"
#include "scene/structures/StructureCatalog.h"
#include "ui/loading/ILoadingTips.h"
#include "ui/loading/LoadingScreenView.h"
#include "ui/screens/ScreenPresenter.h"
#include "ui/status/IStatusPanel.h"
#include "viewer/facade/ISceneFacade.h"

namespace velmora {

// The loading screen's presenter: every way into the 3D viewer, a quiz on
// the scene or a lesson goes through it (arguments: LoadingScreenArgs). It
// shows the loading view with tips, progress and status, drives the scene
// loader, and when the content is ready opens the main viewer, the quiz
// screen or the lesson screen, or goes back. A catalogue item's parts load
// as the lesson screen would load them (LessonSceneLoader), so the lesson
// opens on a scene that holds them. A newer open cancels the running one,
// and a superseded or disposed open never navigates; a failed load leaves
// the loading screen (whatever panel is up) and then shows a message. Three
// seconds into a load without internet the no-connection notice shows (the
// load goes on).
class ItemOpenerPresenter : public ScreenPresenter {
 public:
  static constexpr std::string_view kOpenOperation = "OpenFromArguments";
  static constexpr std::string_view kFirstStatusKey = "home.loading.preparing";
  static constexpr std::string_view kFirstStatusFallback = "Preparing the model…";
  static constexpr std::string_view kStructuresStatusKey = "home.loading.structures";
  static constexpr std::string_view kStructuresStatusFallback = "Loading the lesson's structures…";
  static constexpr std::string_view kOpenFailedKey = "home.loading.open_failed";
  static constexpr std::string_view kOpenFailedFallback = "The model could not be opened. Please try again.";
  static constexpr std::string_view kItemFailedKey = "home.loading.item_failed";
  static constexpr std::string_view kItemFailedFallback = "The lesson could not be opened. Please try again.";
  static constexpr double kConnectivityDelaySeconds = 3.0;

  // The scene's services are optional so that the screen list works in a
  // shell without a scene (a load is then refused with a warning).
  using Deps = engine::Inject<INavigationService, engine::InjectArg<std::shared_ptr<LoadingScreenView>>,
                              engine::InjectOptional<ISceneFacade>, engine::InjectOptional<ILoadingTips>, IStatusPanel,
                              engine::InjectOptional<learning::IEntryCatalog>,
                              engine::InjectOptional<learning::IStructureGroupResolver>, engine::InjectOptional<StructureCatalog>,
                              ILocalizationService, ILogService>;
  ItemOpenerPresenter(std::shared_ptr<INavigationService> navigation, std::shared_ptr<LoadingScreenView> view,
                      std::shared_ptr<ISceneFacade> scene, std::shared_ptr<ILoadingTips> tips,
                      std::shared_ptr<IStatusPanel> status, std::shared_ptr<learning::IEntryCatalog> entries,
                      std::shared_ptr<learning::IStructureGroupResolver> groups,
                      std::shared_ptr<StructureCatalog> structures,
                      std::shared_ptr<ILocalizationService> localization, std::shared_ptr<ILogService> log);

  void Open(const ScreenArgs& args) override;
  void Close() override {}

  // The scene request of elements 0 to 3 (none for an empty list or an item
  // request) with the return and reset-view flags of elements 4 and 6.
  struct SceneArguments {
    std::optional<SceneOpenRequest> request;
    bool returnOnLoad = false;
    bool resetViewOnReady = false;
  };
  static SceneArguments BuildSceneOpenRequest(const ScreenArgs& args);
  static std::optional<ItemOpenRequest> TryGetItemRequest(const ScreenArgs& args);
  // The first quiz argument anywhere (a quiz launch argument or quiz start
  // options), as the value the quiz screen is opened with.
  static std::optional<std::any> FindQuizArgument(const ScreenArgs& args);
  // The last '_' part of the id, lower-cased; empty for an empty id.
  static std::string RegionKeyFromContentId(std::string_view contentId);

  bool ViewShown() const { return viewShown_; }

 protected:
  void OnDispose() override;

 private:
  engine::Task<void> OpenFromArguments(ScreenArgs args);
  engine::Task<void> OpenItemRequest(ItemOpenRequest request);
  engine::Task<void> ShowStatusAsync(std::string text, engine::CancellationToken token);
  void OnLoadingProgress(float value);
  void OnLoadingStatus(const std::string& text);
  void OnSceneReady(const ModelLoadResult& info);
  void PrepareLoadingView();
  engine::CancellationToken ResetCancellation();
  void EndCancellation();
  bool OwnsCancellation(const engine::CancellationToken& token) const;
  void ScheduleConnectivityCheck();
  void StopLoadingCoroutine();
  // The loader's events reach this open only while its token is current.
  void Subscribe(engine::CancellationToken token);
  void Unsubscribe();
  void HideView();
  void LogCameraState(const std::string& contentId, bool resetView);
  void SetViewProgress(float value);
  // Logs the failure, leaves the loading screen, then shows the message.
  void LeaveAfterFailure(std::exception_ptr failure, const std::string& what, std::string_view messageKey,
                         std::string_view messageFallback);
  void SetViewStatus(std::string_view text);
  engine::Routine CheckConnectivityLater();

  std::shared_ptr<LoadingScreenView> view_;
  std::shared_ptr<ISceneFacade> scene_;
  std::shared_ptr<ILoadingTips> tips_;
  std::shared_ptr<IStatusPanel> status_;
  std::shared_ptr<learning::IEntryCatalog> entries_;
  std::shared_ptr<learning::IStructureGroupResolver> groups_;
  std::shared_ptr<StructureCatalog> structures_;
  HomeTexts texts_;
  bool returnOnLoad_ = false;
  bool resetViewOnReady_ = false;
  bool viewShown_ = false;
  std::optional<std::any> pendingQuizArgument_;
  engine::CoroutineHandle connectivityCheck_;
  std::unique_ptr<engine::CancellationTokenSource> loadCancellation_;
  std::vector<engine::EventSubscription> loaderSubscriptions_;
};

}  // namespace velmora
