#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/analytics/IAnalyticsService.h"
#include "app/host/IDeviceProfile.h"
#include "app/logging/ILogService.h"
#include "app/prefs/IJsonRecordStore.h"
#include "app/settings/ISettingsService.h"
#include "engine/core/Container.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Task.h"
#include "main_viewer/GestureTutorial.h"
#include "main_viewer/HiddenStructures.h"
#include "main_viewer/IRegionStepPanel.h"
#include "main_viewer/ISceneToolActions.h"
#include "main_viewer/IStructureFinder.h"
#include "main_viewer/LayerController.h"
#include "main_viewer/MainViewerView.h"
#include "main_viewer/StructureSearch.h"
#include "main_viewer/ViewerShowArgs.h"
#include "main_viewer/ViewerTexts.h"
#include "scene/packages/IContentPackages.h"
#include "scene/regions/ContentIds.h"
#include "scene/structures/IStructureObjectList.h"
#include "ui/localization/ILocalizationService.h"
#include "ui/screens/ScreenPresenter.h"
#include "ui/status/IStatusPanel.h"
#include "viewer/facade/ISceneFacade.h"
#include "viewer/input/IInputFrameSource.h"

namespace velmora {

// The presenter of the main 3D workspace. It subscribes once, in its
// constructor, to every event of its view and of the tool, finder, step
// panel, package, region navigator and selection services (Dispose removes
// them all); it turns the view's actions into calls on the scene, keeps the
// tool, quiz, open-selected and related-structure buttons in step with the
// selection, fills the information panel and the label beside the selected
// structure, and keeps the hidden structures of each content between
// visits. The structure search, the anatomical layers and the gesture
// tutorial are its features (StructureSearch, LayerController,
// GestureTutorial).
class MainViewerPresenter : public ScreenPresenter {
 public:
  // Screens opened by name until they are registered.
  static constexpr std::string_view kHomeScreen = "HomeScreenView";
  static constexpr std::string_view kProfileScreen = "ProfileView";
  static constexpr std::string_view kSectionPanelScreen = "SectionPanelView";
  static constexpr std::string_view kQuizScreen = "QuizScreenView";
  static constexpr std::string_view kSearchScreen = "SearchScreenView";
  // What a handheld device's step back loads in place.
  static constexpr std::string_view kDefaultStartContentId = ContentIds::kDefaultStartContentId;
  // Analytics action names.
  static constexpr std::string_view kQuizAction = "quiz_start";
  static constexpr std::string_view kOpenSelectedAction = "open_selected";
  // Texts (viewer table key, fallback).
  static constexpr std::string_view kModelTitleKey = "viewer.model.title";
  static constexpr std::string_view kModelTitleFallback = "Human anatomy";
  static constexpr std::string_view kNoSelectionKey = "viewer.notice.select_first";
  static constexpr std::string_view kNoSelectionFallback = "Select a structure first.";
  static constexpr std::string_view kToolNoticeKey = "viewer.notice.tool";
  static constexpr std::string_view kToolNoticeFallback = "Select a structure to use this tool.";
  static constexpr std::string_view kDownloadFailedKey = "viewer.download.failed";
  static constexpr std::string_view kDownloadFailedFallback = "The download failed. Please try again later.";
  static constexpr std::string_view kPackageUnavailableKey = "viewer.download.unavailable";
  static constexpr std::string_view kPackageUnavailableFallback = "This package is not available.";
  static constexpr std::string_view kDownloadStartedKey = "viewer.download.started";
  static constexpr std::string_view kDownloadStartedFallback = "Downloading...";
  static constexpr std::string_view kDownloadFinishedKey = "viewer.download.finished";
  static constexpr std::string_view kDownloadFinishedFallback = "Download complete";
  static constexpr std::string_view kBusyKey = "viewer.busy";
  static constexpr std::string_view kBusyFallback = "Loading...";
  static constexpr std::string_view kRelatedFailedKey = "viewer.related.failed";
  static constexpr std::string_view kRelatedFailedFallback = "The related structures could not be shown.";
  // Between the percentage and the text of a progress line.
  static constexpr std::string_view kProgressSeparator = "% \u00B7 ";

  using Deps = engine::Inject<INavigationService, engine::InjectArg<std::shared_ptr<MainViewerView>>, ISceneFacade,
                              IInputFrameSource, ISettingsService, IAnalyticsService, ISceneToolActions,
                              IStructureFinder, IRegionStepPanel, IContentPackages, IStructureObjectList,
                              IJsonRecordStore, ILocalizationService, IStatusPanel, ILogService,
                              engine::InjectOptional<IDeviceProfile>>;
  MainViewerPresenter(std::shared_ptr<INavigationService> navigation, std::shared_ptr<MainViewerView> view,
                      std::shared_ptr<ISceneFacade> scene, std::shared_ptr<IInputFrameSource> input,
                      std::shared_ptr<ISettingsService> settings, std::shared_ptr<IAnalyticsService> analytics,
                      std::shared_ptr<ISceneToolActions> tools, std::shared_ptr<IStructureFinder> finder,
                      std::shared_ptr<IRegionStepPanel> stepPanel, std::shared_ptr<IContentPackages> packages,
                      std::shared_ptr<IStructureObjectList> structures, std::shared_ptr<IJsonRecordStore> records,
                      std::shared_ptr<ILocalizationService> localization, std::shared_ptr<IStatusPanel> status,
                      std::shared_ptr<ILogService> log, std::shared_ptr<IDeviceProfile> device);
  ~MainViewerPresenter() override;

  // The screen machinery's show and hide.
  void Open(const ScreenArgs& args) override;
  void Close() override;

  // "45% · text" (the busy text when the text is blank); the fraction is
  // clamped to 0..1 and rounded half to even.
  std::string FormatProgressText(float fraction, std::string_view text) const;

  // For tests and diagnostics.
  const StructureSearch& Search() const { return *search_; }
  const GestureTutorial& Tutorial() const { return *tutorial_; }
  const LayerController& Layers() const { return *layers_; }
  const std::vector<std::shared_ptr<engine::GameObject>>& RelatedShown() const { return relatedShown_; }
  const std::string& LastContentKey() const { return lastContentKey_; }

 protected:
  void OnDispose() override;

 private:
  // Wiring.
  void SubscribeView();
  void SubscribeServices();
  template <class... Args, class Handler>
  void On(engine::Event<Args...>& event, Handler handler);

  // Lifecycle.
  void LogShow(const ViewerShowArgs& args);
  void Initialize(const ViewerShowArgs& args);
  void PrepareForShow();
  void UpdateContentKey();
  std::optional<std::string> TakeSelectionName(const ViewerShowArgs& args);

  // Selection.
  std::shared_ptr<engine::GameObject> PrimarySelected() const;
  std::string SelectedStructureName() const;
  bool HasSelection() const;
  std::vector<std::shared_ptr<engine::GameObject>> SelectedObjects() const;
  void RefreshSelectionStates();
  void OnSelectionChanged();
  void RefreshSelectionInfo();
  void OnLanguageChanged();
  void OnStructureSelected(const std::shared_ptr<engine::GameObject>& object);
  void ShowInfoOf(const std::shared_ptr<engine::GameObject>& object);
  void ReconcileSelection();

  // Camera viewport and diagnostics.
  void UpdateCameraViewport();
  void ScheduleViewportUpdates(std::string operationName);
  engine::Task<void> ViewportLoopAsync(int generation);
  engine::Task<void> FocusSelectionLaterAsync();
  void LogViewerDiagnostics(std::string_view tag);

  // Navigation.
  void GoBack();
  void StepBack();
  engine::Task<void> ResetToDefaultContentAsync();
  void OpenLoadingScreen(const std::string& contentId);
  void StartQuiz();
  void OnCatalogueClicked();
  void OnNavSearchClicked();

  // Selected structure actions.
  engine::Task<void> OpenSelectedAsContentAsync();
  void StartRelatedToggle(std::string_view source);
  engine::Task<void> RelatedToggleWrapperAsync(std::string source);
  engine::Task<void> ToggleRelatedStructuresAsync();
  bool IsRelatedShown(const std::shared_ptr<engine::GameObject>& object) const;
  void PruneRelatedShown();
  void RefreshRelatedButtons();
  void RefreshOpenSelectedButton();

  // Services' events.
  void ShowToolState(const SceneToolState& state);
  void ShowNotice(std::string_view key, std::string_view fallback);
  void ShowPackFlags(const PackageFlags& flags);
  void OnRegionSetChanged();
  void OnBusyChanged(bool busy);

  // Search.
  void OnSearchOpened();
  void OnSearchQueryChanged(const std::string& query);
  void OnSearchResultChosen(const std::string& rowKey);

  // Hidden structures.
  void SaveHiddenState();

  // Gesture tutorial.
  void StartGestureTutorial();

  bool ViewAlive() const { return engine::IsAlive(view_); }

  std::shared_ptr<MainViewerView> view_;
  std::shared_ptr<ISceneFacade> scene_;
  std::shared_ptr<IInputFrameSource> input_;
  std::shared_ptr<ISettingsService> settings_;
  std::shared_ptr<IAnalyticsService> analytics_;
  std::shared_ptr<ISceneToolActions> tools_;
  std::shared_ptr<IStructureFinder> finder_;
  std::shared_ptr<IRegionStepPanel> stepPanel_;
  std::shared_ptr<IContentPackages> packages_;
  std::shared_ptr<IStructureObjectList> structures_;
  std::shared_ptr<IJsonRecordStore> records_;
  std::shared_ptr<IStatusPanel> status_;
  std::shared_ptr<IDeviceProfile> device_;
  ViewerTexts texts_;

  std::unique_ptr<StructureSearch> search_;
  std::shared_ptr<LayerController> layers_;
  std::unique_ptr<GestureTutorial> tutorial_;
  HiddenStructures hidden_;

  std::string lastContentKey_;
  std::string pendingName_;
  bool skipNextSelectionName_ = false;
  // Between a show and the next hide.
  bool shown_ = false;
  int viewportGeneration_ = 0;
  std::vector<std::shared_ptr<engine::GameObject>> relatedShown_;
  bool relatedShownAny_ = false;

  std::vector<engine::EventSubscription> subscriptions_;
};

}  // namespace velmora
