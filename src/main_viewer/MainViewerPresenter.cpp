/*
 * Connects the 3D viewer's view with the scene, tool, package and search services. The constructor
 * subscribes to their events; user clicks then become service calls or navigation, and service
 * events become updates of the view. Open runs the show sequence and Close undoes it, with shown_
 * and viewportGeneration_ stopping late layout work in between. Content is reloaded through the
 * loading screen or, on handheld devices, in place. Most updates test ViewAlive first, because
 * services can raise events when the view is gone.
 */
#include "main_viewer/MainViewerPresenter.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <exception>

#include "app/host/AppWindow.h"
#include "engine/core/OperationCanceledException.h"
#include "engine/core/Text.h"
#include "engine/core/TextNumber.h"
#include "home/QuizStartOptions.h"
#include "home/ViewerReturnFlag.h"
#include "main_viewer/SelectionNames.h"
#include "main_viewer/ViewerSettingFlags.h"
#include "scene/names/ContentLanguage.h"
#include "ui/loading/LoadingScreenView.h"
#include "viewer/OverlayModeFlag.h"

namespace velmora {

namespace {

namespace text = engine::text;
using ObjectPtr = std::shared_ptr<engine::GameObject>;

// These names label the background work given to RunSafeAsync. The first two run the same viewport
// loop and differ by what started it.
constexpr std::string_view kShowViewportOperation = "ShowViewportUpdates";
constexpr std::string_view kRegionViewportOperation = "RegionViewportUpdates";
constexpr std::string_view kFocusLaterOperation = "FocusSelectionLater";
constexpr std::string_view kResetContentOperation = "ResetToDefaultContent";
constexpr std::string_view kOpenSelectedOperation = "OpenSelectedAsContent";
constexpr std::string_view kReturnDiagnosticsTag = "return";
// Each pass waits for one yield and measures the layout again, so a layout that settles a few
// passes after a show still reaches the camera.
constexpr int kViewportPasses = 5;

std::string YesNo(bool value) { return value ? "yes" : "no"; }

// "(x; y; z)" with three decimals in the invariant culture.
template <class... Components>
std::string Components3(Components... components) {
  // The 3 is the number of decimals, not of components: positions pass three values and rotations
  // four. The values 1, 2.5 and 0 give "(1.000; 2.500; 0.000)".
  std::vector<std::string> parts = {text::ToFixed(components, 3)...};
  return "(" + text::Join(parts, "; ") + ")";
}

// The loading screen's arguments that reopen a content id.
ScreenArgs ReopenArguments(const std::string& contentId) {
  // The arguments are positional, so the empty std::any values must stay: they hold the second and
  // sixth of the seven places.
  return ScreenArgs{contentId, std::any{}, false, true, true, std::any{}, false};
}

}  // namespace

// hidden_ is built from scene_ and records_, so both must be declared before it in the class; the
// declaration order decides, not this list. The scene is dereferenced here and the tools, step
// panel, packages and finder in SubscribeServices, so they must not be null. A null view or device
// is tolerated.
MainViewerPresenter::MainViewerPresenter(
    std::shared_ptr<INavigationService> navigation, std::shared_ptr<MainViewerView> view,
    std::shared_ptr<ISceneFacade> scene, std::shared_ptr<IInputFrameSource> input,
    std::shared_ptr<ISettingsService> settings, std::shared_ptr<IAnalyticsService> analytics,
    std::shared_ptr<ISceneToolActions> tools, std::shared_ptr<IStructureFinder> finder,
    std::shared_ptr<IRegionStepPanel> stepPanel, std::shared_ptr<IContentPackages> packages,
    std::shared_ptr<IStructureObjectList> structures, std::shared_ptr<IJsonRecordStore> records,
    std::shared_ptr<ILocalizationService> localization, std::shared_ptr<IStatusPanel> status,
    std::shared_ptr<ILogService> log, std::shared_ptr<IDeviceProfile> device)
    : ScreenPresenter(std::move(navigation), std::move(log)),
      view_(std::move(view)),
      scene_(std::move(scene)),
      input_(std::move(input)),
      settings_(std::move(settings)),
      analytics_(std::move(analytics)),
      tools_(std::move(tools)),
      finder_(std::move(finder)),
      stepPanel_(std::move(stepPanel)),
      packages_(std::move(packages)),
      structures_(std::move(structures)),
      records_(std::move(records)),
      status_(std::move(status)),
      device_(std::move(device)),
      texts_(std::move(localization)),
      hidden_(scene_->Model().KeyState(), scene_->Model().Objects(), scene_->Visibility().ObjectVisibility(), records_,
              LogPtr()) {
  const auto& model = scene_->Model();
  layers_ = std::make_shared<LayerController>(model.Objects(), model.KeyState(), scene_->Regions().Navigator(),
                                              LogPtr());
  // The controller gets a weak pointer, so it does not keep the view alive.
  layers_->SetPanel(std::weak_ptr<ILayerPanelView>(view_));
  // The callback captures a plain this. It is therefore removed again in OnDispose and in the
  // destructor.
  layers_->SetSelectionReconciler([this] { ReconcileSelection(); });
  // Created before the events are subscribed, because the tutorial handlers use tutorial_ without
  // a check.
  tutorial_ = std::make_unique<GestureTutorial>(view_, input_, texts_);

  SubscribeView();
  SubscribeServices();

  // The built-in search data; a broken file leaves the search empty and
  // never stops the screen from opening.
  try {
    search_ = std::make_unique<StructureSearch>(texts_, LogPtr().get());
  } catch (const std::exception& error) {
    Log().Error(std::string("The built-in search data could not be read; the search starts empty: ") + error.what());
    // Gives a search without entries instead of a null pointer, since OnSearchQueryChanged
    // dereferences search_ unchecked.
    search_ = std::make_unique<StructureSearch>(texts_, std::nullopt, std::vector<SearchIndexEntry>{},
                                                std::vector<SearchIndexEntry>{});
  }
}

// Repeats the step from OnDispose for a presenter that is destroyed without having been disposed.
MainViewerPresenter::~MainViewerPresenter() {
  // A layer load still running must not call back into a gone presenter.
  layers_->SetSelectionReconciler({});
}

// The subscriptions go first, because their handlers capture a plain this and would otherwise
// still answer events while the rest is taken down.
void MainViewerPresenter::OnDispose() {
  subscriptions_.clear();
  if (tutorial_) tutorial_->StopListening();
  layers_->SetSelectionReconciler({});
}

// ---- wiring --------------------------------------------------------------------

template <class... Args, class Handler>
void MainViewerPresenter::On(engine::Event<Args...>& event, Handler handler) {
  // The returned handle is kept in subscriptions_, so a handler stays connected until OnDispose
  // clears the list. Subscribing without this helper would leave a handler outside that cleanup.
  subscriptions_.push_back(event.Subscribe(std::move(handler)));
}

// Without a view there is nothing to subscribe to, and the presenter still works with its
// services.
void MainViewerPresenter::SubscribeView() {
  if (!view_) return;
  auto& v = *view_;
  On(v.BackClicked, [this] { GoBack(); });
  On(v.NavHomeClicked, [this] { GoBack(); });
  On(v.QuizClicked, [this] { StartQuiz(); });
  On(v.NavCatalogClicked, [this] { OnCatalogueClicked(); });
  On(v.NavProfileClicked, [this] { Navigation().OpenByName(kProfileScreen); });
  On(v.ResetCameraClicked, [this] { tools_->ResetCamera(); });
  On(v.MultiSelectClicked, [this] { tools_->ToggleMultiSelect(); });
  On(v.PickTrackerModeClicked, [this] { tools_->TogglePickTrackerMode(); });
  On(v.IsolateClicked, [this] { tools_->ToggleIsolation(); });
  On(v.ColorCodingClicked, [this] { tools_->ToggleColorCoding(); });
  On(v.PinsClicked, [this] { tools_->TogglePinsOfSelected(); });
  On(v.RefreshToolsClicked, [this] { tools_->PublishState(); });
  On(v.HideSelectedClicked, [this] { tools_->HideSelected(); });
  // The task is started and not awaited, as a click handler cannot wait.
  // OpenSelectedAsContentAsync checks the selection itself.
  On(v.OpenSelectedClicked, [this] {
    RunSafeAsync([this] { return OpenSelectedAsContentAsync(); }, std::string(kOpenSelectedOperation)).Forget();
  });
  On(v.DownloadPackAClicked, [this] { packages_->DownloadPackA(); });
  On(v.DownloadPackBClicked, [this] { packages_->DownloadPackB(); });
  On(v.SearchOpened, [this] { OnSearchOpened(); });
  On(v.NavSearchClicked, [this] { OnNavSearchClicked(); });
  On(v.SearchQueryChanged, [this](const std::string& query) { OnSearchQueryChanged(query); });
  On(v.SearchResultChosen, [this](const std::string& rowKey) { OnSearchResultChosen(rowKey); });
  On(v.RegionStepBClicked, [this] { stepPanel_->StepB(); });
  On(v.RegionStepAClicked, [this] { stepPanel_->StepA(); });
  // Both events run the same toggle; the text is used to name the source in the error log.
  On(v.LabelOptionRequested, [this] { StartRelatedToggle("label option"); });
  On(v.OptionsClicked, [this] { StartRelatedToggle("options button"); });
  On(v.StepBackClicked, [this] { StepBack(); });
  On(v.TutorialStartClicked, [this] { StartGestureTutorial(); });
  On(v.TutorialCloseClicked, [this] { tutorial_->End(); });
  On(v.TutorialDoneClicked, [this] { tutorial_->Finish(); });
  On(v.MinimizeClicked, [] { app_window::MinimizeWindow(); });
  On(v.MaximizeClicked, [] { app_window::ToggleWindowedMode(); });
  On(v.CloseClicked, [] { app_window::QuitApplication(); });
  On(v.AppPausing, [this] { SaveHiddenState(); });
  On(v.SidePanelToggled, [this](bool open) { layers_->OnSidePanelToggled(open); });
  // The disposal token is passed along so that a layer load can be cancelled when the presenter is
  // disposed.
  On(v.AllLayersToggled, [this](bool visible) { layers_->SetAllLayersVisibleAsync(visible, DisposalToken()).Forget(); });
  // There is one event per layer and the event carries just the visibility, so the layer is
  // captured by value for each handler.
  for (auto layer : AnatomyLayers::All()) {
    On(v.LayerToggled[AnatomyLayers::IndexOf(layer)], [this, layer](bool visible) {
      layers_->SetLayerVisibleAsync(layer, visible, DisposalToken()).Forget();
    });
  }
  On(v.CameraLayoutChanged, [this] { UpdateCameraViewport(); });
}

void MainViewerPresenter::SubscribeServices() {
  On(tools_->StateChanged(), [this](const SceneToolState& state) { ShowToolState(state); });
  On(tools_->ToolsChanged(), [this] { stepPanel_->Refresh(); });
  On(tools_->Notice(), [this] { ShowNotice(kToolNoticeKey, kToolNoticeFallback); });

  On(stepPanel_->ButtonStatesChanged(), [this](bool stepB, bool stepA) {
    if (ViewAlive()) view_->SetRegionStepButtonsEnabled(stepB, stepA);
  });
  On(stepPanel_->PanelVisibilityChanged(), [this](bool visible) {
    if (ViewAlive()) view_->SetHandheldOptionsVisible(visible);
  });
  On(stepPanel_->DownloadPanelVisibilityChanged(), [this](bool visible) {
    if (ViewAlive()) view_->SetDownloadPanelVisible(visible);
  });
  On(stepPanel_->StateUpdated(), [this] { tools_->RefreshPinsFlag(); });

  On(packages_->FlagsChanged(), [this](const PackageFlags& flags) { ShowPackFlags(flags); });
  On(packages_->DownloadFailed(), [this] {
    if (ViewAlive()) view_->CloseMoreMenu();
    ShowNotice(kDownloadFailedKey, kDownloadFailedFallback);
  });
  On(packages_->PackageUnavailable(), [this] { ShowNotice(kPackageUnavailableKey, kPackageUnavailableFallback); });
  // A download is shown as 0 when it starts, then as the reported fractions, then as 1 when it
  // finishes. The last value is written before the download display is switched off.
  On(packages_->DownloadStarted(), [this] {
    if (!ViewAlive()) return;
    view_->SetDownloadActive(true);
    view_->SetDownloadProgress(0, texts_.LocalizeOrDefault(kDownloadStartedKey, kDownloadStartedFallback));
  });
  On(packages_->DownloadProgress(), [this](const PackageProgress& progress) {
    if (ViewAlive()) view_->SetDownloadProgress(progress.Fraction, progress.Text);
  });
  On(packages_->DownloadFinished(), [this] {
    if (!ViewAlive()) return;
    view_->SetDownloadProgress(1, texts_.LocalizeOrDefault(kDownloadFinishedKey, kDownloadFinishedFallback));
    view_->SetDownloadActive(false);
  });

  // Texts the presenter puts on the view follow a change of language while
  // the viewer is shown (the view's own document follows by itself).
  if (auto* localization = texts_.Localization()) On(localization->LanguageChanged(), [this] { OnLanguageChanged(); });

  auto& navigator = *scene_->Regions().Navigator();
  // The two flags of the event are ignored; the handler reads the current step from the navigator.
  On(navigator.StepStateChanged(), [this](bool, bool) { OnRegionSetChanged(); });
  On(navigator.BusyChanged(), [this](bool busy) { OnBusyChanged(busy); });
  // Progress also switches the busy display on, so it appears even if no busy event came first.
  // OnBusyChanged(false) takes it away.
  On(navigator.LoadProgressChanged(), [this](float fraction, const std::string& status) {
    if (ViewAlive()) view_->SetBusy(true, FormatProgressText(fraction, status));
  });

  On(scene_->Selection().SelectedSet()->Changed(), [this] { OnSelectionChanged(); });
  // The finder reports the object it selected, and the info panel shows that object directly
  // without asking for the primary selection.
  On(finder_->StructureSelected(), [this](ObjectPtr object) { OnStructureSelected(object); });
}

// ---- lifecycle -----------------------------------------------------------------

void MainViewerPresenter::Open(const ScreenArgs& arguments) {
  const ViewerShowArgs args = ViewerShowArgs::From(arguments);
  // Logged before Initialize, so the line shows the overlay flag and the tutorial setting as they
  // were found, not as this show changes them.
  LogShow(args);
  // The tutorial starts by itself on the first show that is not a return. The flag is set before
  // it starts, so a tutorial closed halfway does not come back on the next show. A return leaves
  // the flag alone, and a later fresh show can still start it.
  if (!args.IsReturn && !ViewerSettingFlags::GestureTutorialSeen(*settings_)) {
    Initialize(args);
    ViewerSettingFlags::SetGestureTutorialSeen(*settings_, true);
    settings_->SaveSettingsAsync().Forget();
    StartGestureTutorial();
    return;
  }
  Initialize(args);
}

void MainViewerPresenter::LogShow(const ViewerShowArgs& args) {
  Log().Info("Main viewer shown: " + std::to_string(args.Count) + " arguments, return " + YesNo(args.IsReturn) +
             ", gesture tutorial seen " + YesNo(ViewerSettingFlags::GestureTutorialSeen(*settings_)) + ", content '" +
             scene_->Model().KeyState()->ContentId() + "', overlay " + YesNo(OverlayModeFlag::Value()));
}

void MainViewerPresenter::PrepareForShow() {
  // A screen such as the quiz may have left overlay mode on, so both the shared flag and the view
  // are reset before anything is shown.
  OverlayModeFlag::Set(false);
  if (ViewAlive()) view_->ApplyOverlayMode(false);
  Log().Info("Preparing the main viewer.");
  // Close disables the finder again, so the two calls form a pair around each show.
  finder_->Enable();
  tools_->ResetTools();
  packages_->Refresh();
  UpdateContentKey();
}

// Compares normalized keys, so two spellings that normalize to the same key count as the same
// content. pendingName_ is dropped when the content changes and kept when the same content is
// shown again.
void MainViewerPresenter::UpdateContentKey() {
  std::string key = HiddenStructures::NormalizeContentKey(scene_->Model().KeyState()->ContentId());
  if (key == lastContentKey_) return;
  lastContentKey_ = std::move(key);
  pendingName_.clear();
}

// The skip flag works once and is cleared even if there was no name to skip. After StepBack sets
// it, the next show ignores its name argument and the show after that uses its own again.
std::optional<std::string> MainViewerPresenter::TakeSelectionName(const ViewerShowArgs& args) {
  const bool skip = skipNextSelectionName_;
  skipNextSelectionName_ = false;
  if (skip || args.IsReturn) return std::nullopt;
  return args.SelectionName;
}

void MainViewerPresenter::Initialize(const ViewerShowArgs& args) {
  // Set before the rest, because UpdateCameraViewport does nothing while shown_ is false, and
  // RefreshSelectionInfo below already calls it.
  shown_ = true;
  PrepareForShow();
  const auto name = TakeSelectionName(args);
  if (ViewAlive()) view_->ShowScreenView();
  Log().Info("Main viewer view shown.");
  packages_->RaiseFlags();
  if (ViewAlive()) view_->SetModelTitle(texts_.LocalizeOrDefault(kModelTitleKey, kModelTitleFallback));
  RefreshSelectionInfo();
  UpdateCameraViewport();
  // The direct update above uses the layout as it is now; the scheduled passes correct it once the
  // view just shown has been laid out.
  ScheduleViewportUpdates(std::string(kShowViewportOperation));
  RefreshRelatedButtons();
  stepPanel_->UpdateState();
  // A name of blanks is treated like no name. The selection is made after the view is shown and
  // the step panel is updated.
  if (name && !text::IsBlank(*name)) finder_->SelectByName(*name, true);
  // A stored record of hidden structures is applied after the selection by name, and the refresh
  // calls below then read the result of both.
  if (auto pending = records_->TakePendingRecord<HiddenStructureRecord>()) hidden_.Restore(*pending);
  stepPanel_->Refresh();
  RefreshSelectionStates();
  // On a return to the viewer the camera is moved to the selection, but later, so that this method
  // finishes first.
  if (ViewerReturnFlag::Value()) {
    RunSafeAsync([this] { return FocusSelectionLaterAsync(); }, std::string(kFocusLaterOperation)).Forget();
  }
}

// Undoes a show. shown_ goes false first, so selection and layout events raised by the steps below
// no longer move the camera. The new generation number makes a running viewport loop end when it
// next resumes.
void MainViewerPresenter::Close() {
  shown_ = false;
  ++viewportGeneration_;
  // Saved before the selection is cleared and the view hidden, so the record describes the model
  // as the user left it.
  SaveHiddenState();
  scene_->Selection().Selection()->ClearSelection();
  finder_->Disable();
  packages_->Stop();
  if (ViewAlive()) view_->SetBusy(false);
  // Only a running tutorial is ended, so that an overlay another screen took
  // over (the quiz) keeps its flag.
  if (tutorial_->Active()) tutorial_->End();
  if (ViewAlive()) view_->HideScreenView();
  // The camera gets the whole screen back, as the next screen has neither the side column nor the
  // bottom panel of this view.
  auto& focus = *scene_->Focus().Focus();
  focus.SetScreenOffset(0, 0);
  focus.SetViewportInsets(0, 0);
}

// ---- selection -----------------------------------------------------------------

ObjectPtr MainViewerPresenter::PrimarySelected() const {
  // A live marker wins over the selected items. Otherwise the last item is taken, and if that one
  // is gone the answer is null.
  const auto& set = *scene_->Selection().SelectedSet();
  if (auto marker = set.Marker(); engine::IsAlive(marker)) return marker;
  auto items = set.Items();
  if (!items.empty() && engine::IsAlive(items.back())) return items.back();
  return nullptr;
}

std::string MainViewerPresenter::SelectedStructureName() const {
  return SelectionNames::DisplayName(*scene_->Selection().SelectedSet());
}

bool MainViewerPresenter::HasSelection() const { return SelectionNames::HasSelection(*scene_->Selection().SelectedSet()); }

// A live marker stands alone: with marker M and items A and B the result is just M. Without a
// marker it is the present items. The copies let callers go on with them after the selection
// changes.
std::vector<ObjectPtr> MainViewerPresenter::SelectedObjects() const {
  const auto& set = *scene_->Selection().SelectedSet();
  if (auto marker = set.Marker(); engine::IsAlive(marker)) return {marker};
  return SelectionNames::PresentItems(set);
}

// Runs on each change of the selected set and also from RefreshSelectionStates. The services are
// refreshed even without a view; the quiz button needs one. Any selection makes the quiz
// available, and its active look is reset.
void MainViewerPresenter::OnSelectionChanged() {
  stepPanel_->Refresh();
  RefreshRelatedButtons();
  RefreshOpenSelectedButton();
  if (!ViewAlive()) return;
  view_->SetQuizAvailable(HasSelection());
  view_->SetQuizActive(false);
}

void MainViewerPresenter::RefreshSelectionStates() {
  OnSelectionChanged();
  layers_->RefreshToolPanel();
}

// The layer controller's callback. One selected object that is gone or no longer active in the
// scene clears the whole selection: if one of three was hidden, the other two are deselected as
// well. The buttons are refreshed even when nothing was lost.
void MainViewerPresenter::ReconcileSelection() {
  const auto& set = *scene_->Selection().SelectedSet();
  bool lost = false;
  if (auto marker = set.Marker(); engine::IsAlive(marker) && !marker->ActiveInHierarchy()) lost = true;
  for (const auto& item : set.Items()) {
    if (!engine::IsAlive(item) || !item->ActiveInHierarchy()) lost = true;
  }
  if (lost) scene_->Selection().Selection()->ClearSelection();
  RefreshSelectionStates();
}

void MainViewerPresenter::ShowInfoOf(const ObjectPtr& object) {
  if (ViewAlive()) {
    // A live object without a structure record is handled like no selection, so the panel does not
    // keep the text of the object before it.
    StructureRecordPtr info = engine::IsAlive(object) ? structures_->FindStructureInfo(*object) : nullptr;
    if (info) {
      view_->ShowStructureInfo(info.get(), object);
      view_->OpenInfoPanel();
    } else {
      view_->ShowNoSelection();
    }
  }
  // Follows the panel change, because the camera offset is read from the view's layout.
  UpdateCameraViewport();
}

void MainViewerPresenter::RefreshSelectionInfo() { ShowInfoOf(PrimarySelected()); }

void MainViewerPresenter::OnLanguageChanged() {
  // A hidden viewer can skip this, since Initialize sets the title and the selection info again on
  // the next show.
  if (!shown_ || !ViewAlive()) return;
  view_->SetModelTitle(texts_.LocalizeOrDefault(kModelTitleKey, kModelTitleFallback));
  RefreshSelectionInfo();
  tutorial_->RefreshTexts();
}

void MainViewerPresenter::OnStructureSelected(const ObjectPtr& object) { ShowInfoOf(object); }

// ---- camera viewport and diagnostics --------------------------------------------

void MainViewerPresenter::UpdateCameraViewport() {
  // A hidden screen leaves the camera the whole screen, also when its view
  // reports a last layout change while it fades out.
  if (!shown_ || !ViewAlive()) return;
  auto& focus = *scene_->Focus().Focus();
  // The horizontal offset is the right edge of the side column and the vertical one the top of the
  // bottom panel, so the camera works with the area they leave free.
  focus.SetScreenOffset(view_->GetSideColumnRight(), view_->GetBottomPanelTop());
  focus.SetViewportInsets(0, 0);
}

// Each call takes a new generation, and with it replaces a loop that is still running. If a show
// started generation 4 and a region change starts 5, the first loop sees that 4 is no longer
// current and ends.
void MainViewerPresenter::ScheduleViewportUpdates(std::string operationName) {
  const int generation = ++viewportGeneration_;
  RunSafeAsync([this, generation] { return ViewportLoopAsync(generation); }, std::move(operationName)).Forget();
}

engine::Task<void> MainViewerPresenter::ViewportLoopAsync(int generation) {
  // Keeps the presenter alive while the coroutine is suspended, as its members are read again
  // after each wait.
  auto self = engine::KeepAlive(this);
  for (int pass = 0; pass < kViewportPasses; ++pass) {
    co_await engine::Yield();
    // Checked after each yield and not once before the loop: the presenter can be disposed, or a
    // newer loop started, during any of the waits.
    if (IsDisposed() || generation != viewportGeneration_) co_return;
    if (!ViewAlive() || !view_->IsActiveAndEnabled()) co_return;
    UpdateCameraViewport();
  }
}

engine::Task<void> MainViewerPresenter::FocusSelectionLaterAsync() {
  auto self = engine::KeepAlive(this);
  // Waits twice before focusing and then tests for disposal, which may have happened meanwhile.
  // The diagnostics follow the focus call, so they record the camera after it.
  co_await engine::Yield();
  co_await engine::Yield();
  if (IsDisposed()) co_return;
  scene_->Focus().Focus()->FocusSelection();
  LogViewerDiagnostics(kReturnDiagnosticsTag);
}

void MainViewerPresenter::LogViewerDiagnostics(std::string_view tag) {
  const auto& camera = *scene_->Camera().Camera();
  const auto position = camera.CameraPosition();
  const auto rotation = camera.CameraRotation();
  const auto target = camera.TargetPosition();
  const auto targetRotation = camera.TargetRotation();
  const auto pivot = camera.PivotPoint();
  // One line per call, beginning with "[viewer] return content=" for the return tag. Positions
  // have three numbers and rotations four.
  Log().Info("[viewer] " + std::string(tag) + " content=" + scene_->Model().KeyState()->ContentId() +
             " position=" + Components3(position.x, position.y, position.z) +
             " rotation=" + Components3(rotation.x, rotation.y, rotation.z, rotation.w) +
             " target=" + Components3(target.x, target.y, target.z) +
             " targetRotation=" + Components3(targetRotation.x, targetRotation.y, targetRotation.z, targetRotation.w) +
             " pivot=" + Components3(pivot.x, pivot.y, pivot.z));
}

std::string MainViewerPresenter::FormatProgressText(float fraction, std::string_view status) const {
  // The line is the percentage, the separator and the status. A status that is empty or just
  // blanks after trimming is replaced by the localized busy text, so there is always something
  // after the separator.
  std::string line = MainViewerView::PercentText(fraction) + std::string(kProgressSeparator);
  const std::string trimmed = text::Trim(status);
  return line + (trimmed.empty() ? texts_.LocalizeOrDefault(kBusyKey, kBusyFallback) : trimmed);
}

void MainViewerPresenter::OnBusyChanged(bool busy) {
  if (!ViewAlive()) return;
  // Layer toggles are blocked for as long as the region navigator is busy, so the user cannot
  // start another layer change on top of a running one. The busy text starts at fraction 0.
  view_->SetLayerTogglesEnabled(!busy);
  view_->SetBusy(busy, busy ? FormatProgressText(0, {}) : std::string());
}

void MainViewerPresenter::OnRegionSetChanged() {
  Log().Info("Region set changed: content '" + scene_->Model().KeyState()->ContentId() + "', step " +
             std::to_string(scene_->Regions().Navigator()->CurrentIndex()));
  // The layer panel is refreshed before the camera is updated, and the scheduled passes then
  // follow any layout change this causes.
  layers_->RefreshToolPanel();
  UpdateCameraViewport();
  ScheduleViewportUpdates(std::string(kRegionViewportOperation));
}

// ---- navigation ----------------------------------------------------------------

void MainViewerPresenter::OpenLoadingScreen(const std::string& contentId) {
  Navigation().Open<LoadingScreenView>(ReopenArguments(contentId));
}

void MainViewerPresenter::GoBack() {
  auto& regionAux = *scene_->Regions().RegionAux();
  // Kept as a copy, because the stored id is cleared before it is used for the loading screen.
  // Clearing it also means that the next press of back goes home instead of reopening the same
  // content.
  const std::string returnId = regionAux.ReturnContentId();
  if (!returnId.empty()) {
    regionAux.ClearReturnContentId();
    scene_->Loading().Preloader()->Preload();
    tools_->RefreshPinsFlag();
    OpenLoadingScreen(returnId);
    return;
  }
  // Reached when there is no content to return to, so the screen is left for home and the hidden
  // structures are saved first.
  SaveHiddenState();
  scene_->Loading().Preloader()->Preload();
  tools_->RefreshPinsFlag();
  Navigation().OpenByName(kHomeScreen);
}

void MainViewerPresenter::StepBack() {
  if (ViewAlive()) {
    view_->CloseMoreMenu();
    view_->ClosePopups();
  }
  // A handheld device does not go through the loading screen here: it loads the default content in
  // place and ignores the return id.
  if (device_ && device_->IsHandheld()) {
    RunSafeAsync([this] { return ResetToDefaultContentAsync(); }, std::string(kResetContentOperation)).Forget();
    return;
  }
  auto& regionAux = *scene_->Regions().RegionAux();
  std::string id = regionAux.ReturnContentId();
  // The content to return to comes first and the current content second, so stepping back without
  // a return id reopens what is on screen.
  if (text::IsBlank(id)) id = scene_->Model().KeyState()->ContentId();
  regionAux.ClearReturnContentId();
  scene_->Loading().Preloader()->Preload();
  tools_->RefreshPinsFlag();
  // The show that follows the reload must not select the structure it was first opened with, so
  // the name argument is skipped once.
  skipNextSelectionName_ = true;
  // With both ids blank no screen is opened and no show follows. The flag is therefore put back,
  // or it would swallow the name of a later, unrelated show, and the buttons are refreshed here
  // instead.
  if (text::IsBlank(id)) {
    skipNextSelectionName_ = false;
    stepPanel_->UpdateState();
    stepPanel_->Refresh();
    RefreshSelectionStates();
    return;
  }
  OpenLoadingScreen(id);
}

engine::Task<void> MainViewerPresenter::ResetToDefaultContentAsync() {
  auto self = engine::KeepAlive(this);
  scene_->Regions().RegionAux()->ClearReturnContentId();
  scene_->Selection().Selection()->ClearSelection();
  scene_->Loading().Preloader()->Preload();
  scene_->Visibility().RecentPick()->Disable();
  // Disabled just when it is on, so nothing is switched off twice.
  if (const auto& colours = scene_->Visibility().ColourCoding(); colours->IsEnabled()) colours->Disable();
  scene_->Annotations().InfoState()->SetEnabled(true);
  // Stays set for the length of the load, so a show that happens during the wait does not select
  // by name.
  skipNextSelectionName_ = true;
  try {
    co_await scene_->Loading().Loader()->LoadAsync(
        SceneOpenRequest(std::string(kDefaultStartContentId), std::any{}, true, true, false), DisposalToken());
  } catch (...) {
    // Any failure, cancellation included, puts the flag back before it is passed on. Otherwise the
    // next normal show would lose its selection name.
    skipNextSelectionName_ = false;
    throw;
  }
  skipNextSelectionName_ = false;
  // The same refresh as in StepBack, since loading in place does not run Initialize. The info
  // panel is emptied because the selection was cleared above.
  stepPanel_->UpdateState();
  stepPanel_->Refresh();
  RefreshSelectionStates();
  if (ViewAlive()) view_->ShowNoSelection();
}

void MainViewerPresenter::StartQuiz() {
  // Reported before the selection is checked, so attempts without a selection are counted too.
  analytics_->ReportToolAction(kQuizAction, SelectedStructureName());
  if (!HasSelection()) {
    ShowNotice(kNoSelectionKey, kNoSelectionFallback);
    return;
  }
  QuizStartOptions options;
  for (const auto& item : scene_->Selection().SelectedSet()->Items()) {
    if (!engine::IsAlive(item)) continue;
    // Each object becomes a target once and the selection order is kept: A, B, A gives A, B.
    // Objects that no longer exist were skipped above.
    if (std::find(options.Targets.begin(), options.Targets.end(), item) == options.Targets.end()) {
      options.Targets.push_back(item);
    }
  }
  // The model's visibility as the quiz finds it, handed back when the user
  // returns from its results.
  if (auto registry = scene_->Model().Objects()) options.Snapshot = registry->CaptureVisibility();
  options.Language = ContentLanguageCode(*settings_);
  // Overlay mode is entered before the quiz opens. Close ends just a running tutorial, so it does
  // not switch this mode off when the viewer is left.
  GestureTutorial::EnterOverlayMode(view_.get());
  Navigation().OpenByName(kQuizScreen, ScreenArgs{std::any(std::move(options))});
}

void MainViewerPresenter::OnCatalogueClicked() {
  if (ViewAlive()) view_->ClosePopups();
  // The section panel, at the first section.
  Navigation().OpenByName(kSectionPanelScreen);
}

void MainViewerPresenter::OnNavSearchClicked() {
  if (ViewAlive()) view_->ClosePopups();
  Navigation().OpenByName(kSearchScreen);
}

// ---- selected structure actions --------------------------------------------------

engine::Task<void> MainViewerPresenter::OpenSelectedAsContentAsync() {
  auto self = engine::KeepAlive(this);
  auto target = PrimarySelected();
  const auto& regionAux = scene_->Regions().RegionAux();
  // Uses the same test as RefreshOpenSelectedButton and repeats it here, because the selection may
  // have changed since the button was last drawn. Nothing is reported to analytics if the test
  // fails.
  if (!target || !regionAux->CanOpenAsContent(*target)) co_return;
  analytics_->ReportToolAction(kOpenSelectedAction, SelectedStructureName());
  co_await regionAux->OpenAsContentAsync(target);
}

void MainViewerPresenter::StartRelatedToggle(std::string_view source) {
  // The source is copied into a string, because the coroutine can go on after the caller's view of
  // the text has ended.
  RelatedToggleWrapperAsync(std::string(source)).Forget();
}

engine::Task<void> MainViewerPresenter::RelatedToggleWrapperAsync(std::string source) {
  auto self = engine::KeepAlive(this);
  try {
    co_await ToggleRelatedStructuresAsync();
  } catch (const engine::OperationCanceledException&) {
  } catch (const std::exception& error) {
    Log().Error("Toggling the related structures from the " + source + " failed: " + error.what());
    if (ViewAlive()) view_->ShowMessage(texts_.LocalizeOrDefault(kRelatedFailedKey, kRelatedFailedFallback));
  }
}

bool MainViewerPresenter::IsRelatedShown(const ObjectPtr& object) const {
  // Objects are compared by pointer, so the same structure loaded again as a new object does not
  // count as shown.
  return std::find(relatedShown_.begin(), relatedShown_.end(), object) != relatedShown_.end();
}

void MainViewerPresenter::PruneRelatedShown() {
  // Objects destroyed with their content are dropped here, so relatedShownAny_ reflects live ones.
  std::erase_if(relatedShown_, [](const ObjectPtr& object) { return !engine::IsAlive(object); });
  relatedShownAny_ = !relatedShown_.empty();
  if (ViewAlive()) view_->SetLayersButtonInactive();
}

engine::Task<void> MainViewerPresenter::ToggleRelatedStructuresAsync() {
  auto self = engine::KeepAlive(this);
  auto related = scene_->Regions().RegionActions();
  // A copy taken once, so a change of selection during the waits below does not alter the objects
  // this toggle works on.
  const auto selection = SelectedObjects();
  if (selection.empty()) {
    PruneRelatedShown();
    co_return;
  }
  std::vector<ObjectPtr> applied;
  for (const auto& object : selection) {
    if (IsRelatedShown(object)) applied.push_back(object);
  }
  // The structures are hidden when all selected objects already show theirs; otherwise the missing
  // ones are added. With A shown and B not, where B has related structures, the first call shows
  // those of B and the next hides both.
  if (applied.size() == selection.size()) {
    for (const auto& object : applied) co_await related->HideRelatedStructuresAsync(object);
    for (const auto& object : applied) std::erase(relatedShown_, object);
  } else {
    for (const auto& object : selection) {
      if (IsRelatedShown(object) || !related->HasRelatedStructures(object)) continue;
      co_await related->ShowRelatedStructuresAsync(object);
      // Recorded after the wait, so an object whose structures failed to load is not marked as
      // shown.
      relatedShown_.push_back(object);
    }
  }
  // The waits above may have outlasted the presenter's use, so the panel and buttons are left
  // alone after disposal.
  if (IsDisposed()) co_return;
  PruneRelatedShown();
  stepPanel_->Refresh();
  RefreshRelatedButtons();
}

void MainViewerPresenter::RefreshRelatedButtons() {
  const auto selection = SelectedObjects();
  auto& related = *scene_->Regions().RegionActions();
  const bool shown = std::any_of(selection.begin(), selection.end(), [&](const ObjectPtr& o) { return IsRelatedShown(o); });
  const bool available =
      std::any_of(selection.begin(), selection.end(), [&](const ObjectPtr& o) { return related.HasRelatedStructures(o); });
  if (!ViewAlive()) return;
  // Something already shown keeps the button available, so it can be hidden again even if the
  // related structures are no longer reported. With nothing shown, an empty selection turns it
  // off, and otherwise one object with related structures is enough.
  view_->SetOptionsAvailable(shown ? true : (selection.empty() ? false : available));
  view_->SetOptionsActive(shown);
  // The world label's own option button has no effect in this view; it would
  // receive (shown || available).
}

void MainViewerPresenter::RefreshOpenSelectedButton() {
  if (!ViewAlive()) return;
  auto primary = PrimarySelected();
  // A missing primary object disables the button, and the test before && also protects the
  // dereference.
  view_->SetOpenSelectedEnabled(primary && scene_->Regions().RegionAux()->CanOpenAsContent(*primary));
}

// ---- services' events --------------------------------------------------------------

void MainViewerPresenter::ShowToolState(const SceneToolState& state) {
  // The whole state is written on each event, so the buttons do not depend on the events before
  // it.
  if (!ViewAlive()) return;
  view_->SetPinsActive(state.PinsShown);
  view_->SetMultiSelectActive(state.MultiSelectOn);
  view_->SetPickTrackerActive(state.PickTrackerOn);
  view_->SetIsolateActive(state.Isolated);
  view_->SetHideSelectedEnabled(state.HasSelection);
  view_->SetRefreshToolsChecked(state.LinkedVisibilityActive);
  // Reset view acts with or without a selection, so it is never drawn dimmed.
  view_->SetSelectionToolsAvailable(true);
  view_->SetPickTrackerAvailable(state.HasSelection);
}

void MainViewerPresenter::ShowNotice(std::string_view key, std::string_view fallback) {
  // Goes to the status panel and not to the view, so it needs no ViewAlive test.
  status_->ShowMessage(texts_.LocalizeOrDefault(key, fallback));
}

void MainViewerPresenter::ShowPackFlags(const PackageFlags& flags) {
  if (!ViewAlive()) return;
  view_->SetPackAActive(flags.PackA);
  view_->SetPackBActive(flags.PackB);
  // Each flag is shown twice, as active on the pack button and as a check for the same pack, so
  // both calls must get the same value.
  view_->SetPackAChecked(flags.PackA);
  view_->SetPackBChecked(flags.PackB);
}

// ---- search ------------------------------------------------------------------------

void MainViewerPresenter::OnSearchOpened() {
  const auto& set = *scene_->Selection().SelectedSet();
  // Cleared just when there is something to clear, which avoids a needless selection change. The
  // marker is tested for null and not for being alive, so a marker whose object is gone is removed
  // too.
  if (!set.Items().empty() || set.Marker()) scene_->Selection().Selection()->ClearSelection();
  if (ViewAlive()) view_->OpenSearch();
}

void MainViewerPresenter::OnSearchQueryChanged(const std::string& query) {
  // The view is tested first, so no search is run when there is nowhere to show its results.
  if (ViewAlive()) view_->ShowSearchResults(search_->Search(query));
}

void MainViewerPresenter::OnSearchResultChosen(const std::string& rowKey) {
  auto arguments = StructureSearch::LoadingArgumentsFor(rowKey);
  // A row key that gives no loading arguments is ignored, and the popup stays open.
  if (!arguments) return;
  if (ViewAlive()) view_->ClosePopups();
  Navigation().Open<LoadingScreenView>(std::move(*arguments));
}

// ---- hidden structures and tutorial --------------------------------------------------

void MainViewerPresenter::SaveHiddenState() { hidden_.Save(); }

// Serves both the first show and the user's request. It does not touch the seen setting, which
// Open handles.
void MainViewerPresenter::StartGestureTutorial() { tutorial_->Start(); }

}  // namespace velmora
