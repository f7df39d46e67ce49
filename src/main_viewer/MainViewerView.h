#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/host/IDeviceProfile.h"
#include "engine/core/Color.h"
#include "engine/core/Container.h"
#include "engine/core/Event.h"
#include "engine/ui/VisualElement.h"
#include "main_viewer/AnimatedPopup.h"
#include "main_viewer/ILayerPanelView.h"
#include "main_viewer/LayerToggleRows.h"
#include "main_viewer/StructureSearch.h"
#include "main_viewer/WorldLabel.h"
#include "scene/structures/StructureRecord.h"
#include "ui/screens/ScreenView.h"

namespace engine {
class Camera;
}
namespace engine::ui {
class Button;
class Label;
class ScrollView;
class TextField;
class PointerDownEvent;
class PointerMoveEvent;
class PointerUpEvent;
class PointerCancelEvent;
class PointerCaptureOutEvent;
}  // namespace engine::ui

namespace velmora {

// The view of the main 3D workspace. It finds its named elements once per
// document tree (when it wakes and at the start of every enable), binds its
// callbacks on enable and unbinds the same ones on disable, turns every user
// action into one of its events and offers plain fill methods; it never calls
// a scene service. A missing element is skipped. Every button click reports
// the button's analytics name first, then raises the event. The document
// root ignores the pointer, so that what misses every element reaches the
// 3D view.
//
// Modes: normal, full view (the side chrome hidden, the camera on the whole
// screen, the label beside the selected structure shown) and overlay (a
// guided overlay owns the screen). At most one of the search pop-up, the
// more menu and the layers panel is open.
class MainViewerView : public ScreenView, public ILayerPanelView {
 public:
  // Element names.
  struct Names {
    static constexpr std::string_view Window = "viewer-window";
    static constexpr std::string_view OverlayMain = "overlay-main";
    static constexpr std::string_view OverlayLeft = "overlay-left";
    static constexpr std::string_view OverlayRight = "overlay-right";
    static constexpr std::string_view TitleBar = "title-bar";
    static constexpr std::string_view Minimize = "minimize-button";
    static constexpr std::string_view Maximize = "maximize-button";
    static constexpr std::string_view Close = "close-button";
    static constexpr std::string_view Back = "back-button";
    static constexpr std::string_view ModelTitle = "model-title";
    static constexpr std::string_view Search = "search-button";
    static constexpr std::string_view Labels = "labels-button";
    static constexpr std::string_view LabelsIcon = "labels-icon";
    static constexpr std::string_view FullView = "full-view-button";
    static constexpr std::string_view More = "more-button";
    static constexpr std::string_view SideColumn = "side-column";
    static constexpr std::string_view InfoPanel = "info-panel";
    static constexpr std::string_view InfoHandle = "info-drag-handle";
    static constexpr std::string_view InfoCollapse = "info-collapse-button";
    static constexpr std::string_view InfoTitle = "info-title";
    static constexpr std::string_view InfoId = "info-id";
    static constexpr std::string_view InfoDescription = "info-description";
    static constexpr std::string_view InfoScroll = "info-description-scroll";
    static constexpr std::string_view Pins = "pins-button";
    static constexpr std::string_view Quiz = "quiz-button";
    static constexpr std::string_view ResetCamera = "reset-camera-button";
    static constexpr std::string_view ResetCamera2 = "reset-camera-button-2";
    static constexpr std::string_view ColorCoding = "color-coding-button";
    static constexpr std::string_view MultiSelect = "multi-select-button";
    static constexpr std::string_view PickTracker = "pick-tracker-button";
    static constexpr std::string_view Isolate = "isolate-button";
    static constexpr std::string_view HideSelected = "hide-selected-button";
    static constexpr std::string_view OpenSelected = "open-selected-button";
    static constexpr std::string_view Options = "options-button";
    static constexpr std::string_view Layers = "layers-button";
    static constexpr std::string_view PackA = "pack-a-button";
    static constexpr std::string_view PackB = "pack-b-button";
    static constexpr std::string_view BottomPanel = "bottom-panel";
    static constexpr std::string_view BottomContent = "bottom-content";
    static constexpr std::string_view BottomCompanion = "bottom-companion";
    static constexpr std::string_view RegionSteps = "region-step-panel";
    static constexpr std::string_view RegionCompanion = "region-step-companion";
    static constexpr std::string_view StepB = "region-step-b-button";
    static constexpr std::string_view StepA = "region-step-a-button";
    static constexpr std::string_view SearchPopup = "search-popup";
    static constexpr std::string_view SearchField = "search-field";
    static constexpr std::string_view SearchHint = "search-hint";
    static constexpr std::string_view SearchResults = "search-results";
    static constexpr std::string_view MoreMenu = "more-menu";
    static constexpr std::string_view IsolateRow = "isolate-row";
    static constexpr std::string_view RefreshTools = "refresh-tools-button";
    static constexpr std::string_view PackARow = "pack-a-row";
    static constexpr std::string_view PackBRow = "pack-b-row";
    static constexpr std::string_view QuizRow = "quiz-row";
    static constexpr std::string_view TutorialRow = "tutorial-row";
    static constexpr std::string_view StepBack = "step-back-button";
    static constexpr std::string_view ThemeLight = "theme-light-button";
    static constexpr std::string_view ThemeDark = "theme-dark-button";
    static constexpr std::string_view LayersPanel = "layers-panel";
    static constexpr std::string_view MessageBar = "message-bar";
    static constexpr std::string_view MessageLabel = "message-label";
    static constexpr std::string_view DownloadPanel = "download-panel";
    static constexpr std::string_view DownloadLabel = "download-label";
    static constexpr std::string_view DownloadPercent = "download-percent";
    static constexpr std::string_view DownloadFill = "download-fill";
    static constexpr std::string_view BusyPanel = "busy-panel";
    static constexpr std::string_view BusySpinner = "busy-spinner";
    static constexpr std::string_view BusyLabel = "busy-label";
    static constexpr std::string_view GestureOverlay = "gesture-overlay";
    static constexpr std::string_view GestureCounter = "gesture-counter";
    static constexpr std::string_view GestureTitle = "gesture-title";
    static constexpr std::string_view GestureText = "gesture-text";
    static constexpr std::string_view GestureStep = "gesture-step-panel";
    static constexpr std::string_view GestureFill = "gesture-progress-fill";
    static constexpr std::string_view GesturePercent = "gesture-progress-label";
    static constexpr std::string_view GestureClose = "gesture-close-button";
    static constexpr std::string_view GestureDone = "gesture-done-button";
    static constexpr std::string_view WorldLabelElement = "world-label";
    static constexpr std::string_view BottomExtraClass = "mv-bottom-extra";
    // Handheld buttons (found, or created by the handheld layout).
    static constexpr std::string_view HandheldResetCamera = "handheld-reset-camera";
    static constexpr std::string_view HandheldHideSelected = "handheld-hide-selected";
    static constexpr std::string_view HandheldMore = "handheld-more-button";
    static constexpr std::string_view HandheldFullView = "handheld-full-view";
    static constexpr std::string_view HandheldToolbarHost = "handheld-toolbar-host";
    static constexpr std::string_view HandheldToolbarRow = "handheld-toolbar-row";
    static constexpr std::string_view HandheldToolbarSpare = "handheld-toolbar-spare";
  };

  // Style classes.
  struct Classes {
    static constexpr std::string_view Root = "main-viewer";
    static constexpr std::string_view WindowContainer = "window-container";
    static constexpr std::string_view OverlayMain = "mv-overlay-main";
    static constexpr std::string_view Handheld = "mv-handheld";
    static constexpr std::string_view Open = AnimatedPopup::kOpenClass;
    static constexpr std::string_view Pressed = "mv-pressed";
    static constexpr std::string_view ButtonPressed = "mv-button-pressed";
    static constexpr std::string_view Active = "mv-active";
    static constexpr std::string_view Dimmed = "mv-dimmed";
    static constexpr std::string_view Checked = LayerToggleRows::kCheckedClass;
    static constexpr std::string_view ThemeSelected = "mv-theme-selected";
    static constexpr std::string_view InfoOpen = "mv-info-open";
    static constexpr std::string_view InfoCollapsed = "mv-info-collapsed";
    static constexpr std::string_view BottomCollapsed = "mv-bottom-collapsed";
    static constexpr std::string_view BottomCollapsedCompanion = "mv-bottom-collapsed-companion";
    static constexpr std::string_view InfoLifted = "mv-info-lifted";
    static constexpr std::string_view DownloadActive = "mv-download-active";
    static constexpr std::string_view ToggleDisabled = LayerToggleRows::kToggleDisabledClass;
    static constexpr std::string_view SearchHeader = "mv-search-header";
    static constexpr std::string_view SearchRow = "mv-search-row";
    static constexpr std::string_view WindowShown = "mv-window-shown";
    static constexpr std::string_view WindowEntering = "mv-window-entering";
    static constexpr std::string_view LabelsOff = "mv-labels-off";
    static constexpr std::string_view NoSteps = "mv-no-steps";
    static constexpr std::string_view MoreMenuHandheld = "mv-more-menu--handheld";
    static constexpr std::string_view BottomCompact = "mv-bottom-compact";
    static constexpr std::string_view IconButton = "mv-icon-button";
    static constexpr std::string_view Icon = "mv-icon";
    static constexpr std::string_view FloatingLayers = "mv-floating-layers";
    static constexpr std::string_view Floating = "mv-floating";
    static constexpr std::string_view LabelsHandheld = "mv-labels-handheld";
    static constexpr std::string_view ToolbarItem = "mv-toolbar-item";
    static constexpr std::string_view ToolbarHost = "mv-toolbar-host";
    static constexpr std::string_view ToolbarRow = "mv-toolbar-row";
    static constexpr std::string_view Accent = "mv-accent";
  };

  // Analytics names that differ from the element names.
  static constexpr std::string_view kAllLayersAnalyticsName = "all_layers";
  static constexpr std::string_view kSearchRowAnalyticsPrefix = "search_result:";

  // Sizes of the information sheet by screen shape, and the other fixed values.
  static constexpr float kCollapsedLandscape = 118, kCollapsedNearSquare = 78, kCollapsedPortrait = 86;
  static constexpr float kExpandedLandscape = 336, kExpandedNearSquare = 156, kExpandedPortrait = 184;
  static constexpr float kSheetCapLandscape = 560, kSheetCapOther = 420;
  static constexpr float kSheetShareLandscape = 0.58f, kSheetShareOther = 0.62f;
  static constexpr float kGrabStrip = 36;
  static constexpr float kDragThreshold = 8;
  static constexpr float kBottomCollapseDistance = 30;
  static constexpr float kBottomShare = 0.82f;
  static constexpr float kSideColumnFallback = 620;
  static constexpr int kShortestMessageMs = 1000;
  static constexpr float kSpinnerDegreesPerSecond = 420;
  static constexpr engine::Color kDarkBackground{0x11 / 255.0f, 0x11 / 255.0f, 0x11 / 255.0f, 1};
  static constexpr engine::Color kLightBackground{0.9607843f, 0.9686275f, 0.9843137f, 1};

  // ---- events (the presenter subscribes) ----
  engine::Event<> BackClicked;
  engine::Event<> QuizClicked;
  engine::Event<> NavHomeClicked;
  engine::Event<> NavCatalogClicked;
  engine::Event<> NavProfileClicked;
  engine::Event<> ResetCameraClicked;
  engine::Event<> MultiSelectClicked;
  engine::Event<> PickTrackerModeClicked;
  engine::Event<> OpenSelectedClicked;
  engine::Event<> IsolateClicked;
  engine::Event<> ColorCodingClicked;
  engine::Event<> PinsClicked;
  engine::Event<> RefreshToolsClicked;
  engine::Event<> DownloadPackAClicked;
  engine::Event<> DownloadPackBClicked;
  engine::Event<> SearchOpened;
  engine::Event<> NavSearchClicked;
  engine::Event<const std::string&> SearchQueryChanged;
  engine::Event<const std::string&> SearchResultChosen;
  engine::Event<> RegionStepBClicked;
  engine::Event<> RegionStepAClicked;
  // Never raised by the view; the presenter subscribes to it like the others.
  engine::Event<> LabelOptionRequested;
  engine::Event<> OptionsClicked;
  engine::Event<> HideSelectedClicked;
  engine::Event<> StepBackClicked;
  engine::Event<> TutorialStartClicked;
  engine::Event<> TutorialCloseClicked;
  engine::Event<> TutorialDoneClicked;
  engine::Event<> MinimizeClicked;
  engine::Event<> MaximizeClicked;
  engine::Event<> CloseClicked;
  engine::Event<> AppPausing;
  engine::Event<bool> SidePanelToggled;
  engine::Event<bool> AllLayersToggled;
  // One per layer, by layer number.
  PerLayer<engine::Event<bool>> LayerToggled;
  engine::Event<> CameraLayoutChanged;

  using Deps = engine::Inject<engine::InjectOptional<IDeviceProfile>>;
  void Construct(std::shared_ptr<IDeviceProfile> device);

  MainViewerView();
  ~MainViewerView() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // The shared show and hide, in the viewer's forms.
  void ShowScreenView() override;
  void HideScreenView() override;

  // ---- fill methods ----
  void ShowStructureInfo(const StructureRecord* record, const std::shared_ptr<engine::GameObject>& target);
  void OpenInfoPanel();
  void ShowNoSelection();
  void SetInfoPanelOpen(bool open);
  void OpenSearch();
  void ClosePopups();
  void ShowSearchResults(const std::vector<SearchResultRow>& rows);
  void CloseMoreMenu();
  void OpenMoreMenuAtOnce();
  void SetLayersPanelOpen(bool open, bool animate);
  void OpenLayersPanelAtOnce();
  void ApplyOverlayMode(bool on);
  float GetBottomPanelTop();
  float GetSideColumnRight();
  void SetDownloadActive(bool active);
  void SetDownloadProgress(float fraction, std::string_view text);
  void SetDownloadPanelVisible(bool visible);
  void SetBusy(bool busy, std::string_view text = {});
  void SetModelTitle(std::string_view text);
  // Enables the step-B (onward) and step-A (back) buttons.
  void SetRegionStepButtonsEnabled(bool stepB, bool stepA);
  void SetRegionStepPanelVisible(bool visible);
  // The region steps hide for content opened from a structure.
  void SetHandheldOptionsVisible(bool visible);
  void SetLayerToggleStates(const PerLayer<bool>& enabled) override;
  void SetLayerTogglesEnabled(bool enabled);
  void SetLayerCheckedStates(bool allLayers, const PerLayer<bool>& checked) override;
  void SetPinsActive(bool active);
  void SetMultiSelectActive(bool active);
  void SetPickTrackerActive(bool active);
  void SetIsolateActive(bool active);
  void SetQuizActive(bool active);
  void SetOptionsActive(bool active);
  void SetPickTrackerAvailable(bool available);
  void SetQuizAvailable(bool available);
  void SetOptionsAvailable(bool available);
  void SetSelectionToolsAvailable(bool available);
  void SetHideSelectedEnabled(bool enabled);
  void SetOpenSelectedEnabled(bool enabled);
  void SetRefreshToolsChecked(bool checked);
  void SetPackAChecked(bool checked);
  void SetPackBChecked(bool checked);
  void SetPackAActive(bool active);
  void SetPackBActive(bool active);
  void SetLayersButtonInactive();
  void ShowTimedMessage(std::string_view text, int milliseconds);
  void ShowMessage(std::string_view text);
  void HideMessage();
  void OpenGestureOverlay(std::string_view closeText);
  void ShowGestureStep(std::string_view counter, std::string_view title, std::string_view text);
  void ShowGestureComplete(std::string_view title, std::string_view text, std::string_view doneText);
  void SetGestureProgress(float fraction);
  void ResetGestureProgress() { SetGestureProgress(0.0f); }
  void CloseGestureOverlay();
  void SetFullView(bool on);

  // ---- state, for the presenter and tests ----
  bool IsFullView() const { return fullView_; }
  bool IsOverlayMode() const { return overlayMode_; }
  bool LabelsOn() const { return labelsOn_; }
  bool IsInfoPanelOpen() const { return infoPanelOpen_; }
  bool IsLayersPanelOpen() const { return layersPanelOpen_; }
  bool IsBusy() const { return busy_; }
  bool IsSearchOpen() const;
  bool IsMoreMenuShown() const { return moreMenu_.IsShown(); }
  bool IsLayersPanelShown() const { return layersPanel_.IsShown(); }
  bool LayerTogglesEnabled() const { return layerRows_.TogglesEnabled(); }
  const WorldLabel& Label() const { return worldLabel_; }
  engine::Camera* ViewCamera() const { return camera_.get(); }
  void SetCamera(std::shared_ptr<engine::Camera> camera) { camera_ = std::move(camera); }
  bool IsHandheld() const { return device_ && device_->IsHandheld(); }
  // The text of the structure's identifier line: the part after the first
  // underscore when one stands before the last character, trimmed.
  static std::string IdentifierLine(std::string_view id);
  // The description on one line.
  static std::string OneLineDescription(std::string_view description);
  // "12" for 0.125: the percentage rounded half to even.
  static std::string PercentText(float fraction);

 private:
  using Button = engine::ui::Button;
  using Element = engine::ui::VisualElement;
  template <class T = Element>
  using Ptr = std::shared_ptr<T>;

  void LookupElements();
  void BindSectionBar();
  void BindCallbacks();
  void UnbindCallbacks();
  void LocalizeTexts();
  void LogElementDiagnostics(std::string_view caller);
  void Report(const Ptr<Button>& button) const;
  void Report(std::string_view analyticsName) const;

  // Binding helpers: every button raising an event reports first.
  struct ButtonBinding {
    Ptr<Button> button;
    engine::EventToken token;
  };
  void BindClick(const Ptr<Button>& button, std::function<void()> handler);
  void BindEvent(const Ptr<Button>& button, engine::Event<>& event, std::string_view analyticsName = {});

  // Handlers.
  void OnBackButton();
  void OnSearchButton();
  void OnSearchFieldChanged(const std::string& value);
  void OnMoreButton();
  void OnLabelsButton();
  void OnFullViewButton();
  void OnLayersButton();
  void OnStepBackButton();
  void OnTutorialButton();
  void OnThemeButton(int theme);
  void OnInfoToggle();
  void OnAllLayersClicked();
  void OnLayerClicked(AnatomyLayer layer);
  void OnRootPointerDown(engine::ui::PointerDownEvent& event);
  void OnSheetPointerDown(engine::ui::PointerDownEvent& event);
  void OnSheetPointerMove(engine::ui::PointerMoveEvent& event);
  void OnSheetPointerUp(engine::ui::PointerUpEvent& event);
  void OnSheetCaptureOut(engine::ui::PointerCaptureOutEvent& event);
  void OnBottomPointerDown(engine::ui::PointerDownEvent& event);
  void OnBottomPointerMove(engine::ui::PointerMoveEvent& event);
  void OnBottomPointerUp(engine::ui::PointerUpEvent& event);
  void OnThemeChanged(int theme);

  // Layout, theme and panels.
  void ApplyShapeClasses();
  void LiftBottomExtraOnNearSquare();
  void ApplyChromeVisibility();
  void ApplyHandheldLayout();
  Ptr<Button> FindOrCreateIconButton(std::string_view name, std::string_view iconClass, Element* parent);
  void MoveIntoRow(const Ptr<Element>& element, const Ptr<Element>& row, bool accent);
  void RefreshInfoPanelVisibility();
  void CloseInfoPanel();
  void RefreshWorldLabel();
  void RefreshLabelsButton();
  void MarkLayoutChanged();
  void ResetPopupButtons();
  void HideMoreMenuAtOnce();
  void CloseMoreMenuWithTransition();
  void OpenMoreMenu();
  void CloseLayersPanelAtOnce();
  void CloseLayersPanelWithTransition();
  void OpenLayersPanel(bool animate);
  void SetLayersPanelOpenFlag(bool open);
  void SetLayersButtonActive(bool active);
  void ApplyThemeToView(int theme);
  void MarkThemeButtons(int normalizedTheme);
  void ApplyCameraBackground();
  void RestoreCamera();
  int CurrentTheme() const;
  bool IsDarkLabelTheme() const;
  void BringTitleBarToFront();
  void CollapseBottomPanel(bool collapse);
  float CollapsedSheetHeight() const;
  float ExpandedSheetHeight() const;
  float SheetHeightCap() const;
  void SetSheetCollapsed(bool collapsed);
  void ScrollDescriptionToTop();
  void SetWorldLabelText(const std::string& name, const std::string& id, const std::string& description,
                         const std::shared_ptr<engine::GameObject>& target);
  std::string LocalizedOr(std::string_view key, std::string_view fallback) const;

  // Per frame.
  bool TapBeganThisFrame(engine::Vector2& panelPoint) const;
  bool ContainsPoint(const Element* element, engine::Vector2 point) const;
  void CloseMoreMenuOnTapOutside();
  void CheckPendingLayersTap();
  void TurnSpinner();

  // Elements of the current tree.
  Ptr<Element> root_;
  Ptr<Element> window_, titleBar_, sideColumn_, infoPanel_, infoHandle_, bottomPanel_, bottomContent_,
      bottomCompanion_, regionSteps_, regionCompanion_, searchPopup_, searchResults_, messageBar_, downloadPanel_,
      downloadFill_, busyPanel_, busySpinner_, gestureOverlay_, gestureStep_, gestureFill_, labelsIcon_,
      worldLabelElement_, overlayMain_, overlayLeft_, overlayRight_;
  Ptr<engine::ui::Label> modelTitle_, infoTitle_, infoId_, infoDescription_, searchHint_, messageLabel_,
      downloadLabel_, downloadPercent_, busyLabel_, gestureCounter_, gestureTitle_, gestureText_, gesturePercent_;
  Ptr<engine::ui::ScrollView> infoScroll_;
  Ptr<engine::ui::TextField> searchField_;
  Ptr<Button> back_, search_, more_, labels_, fullViewButton_, minimize_, maximize_, close_, pins_, quiz_, resetCamera_,
      resetCamera2_, colorCoding_, multiSelect_, pickTracker_, isolate_, hideSelected_, openSelected_, options_,
      layers_, packA_, packB_, stepB_, stepA_, isolateRow_, refreshTools_, packARow_, packBRow_, quizRow_,
      tutorialRow_, stepBack_, themeLight_, themeDark_, infoCollapse_, gestureClose_, gestureDone_,
      handheldResetCamera_, handheldHideSelected_, handheldMore_, handheldFullView_;
  Ptr<Element> isolateRowCheck_, refreshToolsCheck_, packARowCheck_, packBRowCheck_;
  std::array<Ptr<Button>, 4> sectionItems_{};
  AnimatedPopup moreMenu_;
  AnimatedPopup layersPanel_;
  LayerToggleRows layerRows_;
  WorldLabel worldLabel_;

  // Bindings made on enable, removed on disable.
  std::vector<ButtonBinding> bindings_;
  engine::ui::CallbackId searchFieldCallback_;
  bool rootPointerBound_ = false;
  // The section bar's buttons are bound once per element.
  std::array<std::weak_ptr<Button>, 4> boundSectionItems_{};

  // Flags.
  bool busy_ = false;
  bool fullView_ = false;
  bool labelsOn_ = true;
  bool overlayMode_ = false;
  bool infoPanelOpen_ = false;
  bool layersPanelOpen_ = false;
  bool bottomCollapsed_ = false;

  // Drags.
  float bottomDragStartY_ = 0;
  int bottomDragPointer_ = -1;
  bool bottomDragPressed_ = false;
  bool bottomDragMoved_ = false;
  float sheetDragStartY_ = 0;
  float sheetDragStartHeight_ = 0;
  int sheetDragPointer_ = -1;
  bool sheetDragging_ = false;
  bool sheetDragMoved_ = false;

  // Counters that let a scheduled step see that a newer one came.
  std::shared_ptr<int> messageId_ = std::make_shared<int>(0);
  std::shared_ptr<int> searchFocusId_ = std::make_shared<int>(0);
  int showCounter_ = 0;

  // The tap-outside rule.
  std::int64_t layersPressFrame_ = -1;
  std::int64_t layersPendingTapFrame_ = -1;

  // Services and engine objects.
  std::shared_ptr<engine::Camera> camera_;
  std::shared_ptr<IDeviceProfile> device_;
  engine::Color savedBackground_;
  int savedClearFlags_ = 0;
  bool cameraSaved_ = false;
  engine::EventToken themeToken_;
  engine::EventToken overlayToken_;
};

}  // namespace velmora
