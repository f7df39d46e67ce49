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
#include "main_viewer/BottomPanelDrag.h"
#include "main_viewer/CameraBackground.h"
#include "main_viewer/GestureOverlayPanel.h"
#include "main_viewer/HandheldLayout.h"
#include "main_viewer/ILayerPanelView.h"
#include "main_viewer/InfoSheet.h"
#include "main_viewer/MainViewerElements.h"
#include "main_viewer/LayerToggleRows.h"
#include "main_viewer/PopupTaps.h"
#include "main_viewer/SearchPopup.h"
#include "main_viewer/StructureSearch.h"
#include "main_viewer/ViewerIndicators.h"
#include "main_viewer/ViewerToolStates.h"
#include "main_viewer/ViewerViewport.h"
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
  using Names = MainViewerElements::Names;


  // Style classes.
  struct Classes {
    static constexpr std::string_view Root = "main-viewer";
    static constexpr std::string_view WindowContainer = "window-container";
    static constexpr std::string_view OverlayMain = "mv-overlay-main";
    static constexpr std::string_view Handheld = "mv-handheld";
    static constexpr std::string_view Open = AnimatedPopup::kOpenClass;
    static constexpr std::string_view Pressed = SearchPopup::kPressedClass;
    static constexpr std::string_view ButtonPressed = "mv-button-pressed";
    static constexpr std::string_view Active = "mv-active";
    static constexpr std::string_view Dimmed = "mv-dimmed";
    static constexpr std::string_view Checked = LayerToggleRows::kCheckedClass;
    static constexpr std::string_view ThemeSelected = "mv-theme-selected";
    static constexpr std::string_view InfoOpen = "mv-info-open";
    static constexpr std::string_view InfoCollapsed = InfoSheet::kCollapsedClass;
    static constexpr std::string_view BottomCollapsed = BottomPanelDrag::kCollapsedClass;
    static constexpr std::string_view BottomCollapsedCompanion = BottomPanelDrag::kCollapsedCompanionClass;
    static constexpr std::string_view InfoLifted = BottomPanelDrag::kInfoLiftedClass;
    static constexpr std::string_view DownloadActive = ViewerIndicators::kDownloadActiveClass;
    static constexpr std::string_view ToggleDisabled = LayerToggleRows::kToggleDisabledClass;
    static constexpr std::string_view SearchHeader = SearchPopup::kHeaderClass;
    static constexpr std::string_view SearchRow = SearchPopup::kRowClass;
    static constexpr std::string_view WindowShown = "mv-window-shown";
    static constexpr std::string_view WindowEntering = "mv-window-entering";
    static constexpr std::string_view LabelsOff = "mv-labels-off";
    static constexpr std::string_view NoSteps = "mv-no-steps";
    // On the side column while the step bar shows: in portrait the sheet sits above the bar.
    static constexpr std::string_view AboveSteps = "mv-side-column--above-steps";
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

  // The share of the screen the bottom panel may cover, and the other fixed values.
  static constexpr float kBottomShare = ViewerViewport::kBottomShare;
  static constexpr float kSideColumnFallback = ViewerViewport::kSideColumnFallback;
  static constexpr engine::Color kDarkBackground = CameraBackground::kDark;
  static constexpr engine::Color kLightBackground = CameraBackground::kLight;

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
  void ClosePopups() { searchBox_.Close(); }
  void ShowSearchResults(const std::vector<SearchResultRow>& rows);
  void CloseMoreMenu() { HideMoreMenuAtOnce(); }
  void OpenMoreMenuAtOnce();
  void SetLayersPanelOpen(bool open, bool animate);
  void OpenLayersPanelAtOnce();
  void ApplyOverlayMode(bool on);
  float GetBottomPanelTop();
  float GetSideColumnRight();
  void SetDownloadActive(bool active) { indicators_.SetDownloadActive(active); }
  void SetDownloadProgress(float fraction, std::string_view text) { indicators_.SetDownloadProgress(fraction, text); }
  void SetDownloadPanelVisible(bool visible) { indicators_.SetDownloadPanelVisible(visible); }
  void SetBusy(bool busy, std::string_view text = {}) { indicators_.SetBusy(busy, text); }
  void SetModelTitle(std::string_view text);
  // Enables the step-B (onward) and step-A (back) buttons.
  void SetRegionStepButtonsEnabled(bool stepB, bool stepA) { tools_.SetRegionStepButtonsEnabled(stepB, stepA); }
  void SetRegionStepPanelVisible(bool visible);
  // The region steps hide for content opened from a structure.
  void SetHandheldOptionsVisible(bool visible) { SetRegionStepPanelVisible(visible); }
  void SetLayerToggleStates(const PerLayer<bool>& enabled) override;
  void SetLayerTogglesEnabled(bool enabled) { layerRows_.SetTogglesEnabled(enabled); }
  void SetLayerCheckedStates(bool allLayers, const PerLayer<bool>& checked) override;
  void SetPinsActive(bool active) { tools_.SetPinsActive(active); }
  void SetMultiSelectActive(bool active) { tools_.SetMultiSelectActive(active); }
  void SetPickTrackerActive(bool active) { tools_.SetPickTrackerActive(active); }
  void SetIsolateActive(bool active) { tools_.SetIsolateActive(active); }
  void SetQuizActive(bool active) { tools_.SetQuizActive(active); }
  void SetOptionsActive(bool active) { tools_.SetOptionsActive(active); }
  void SetPickTrackerAvailable(bool available) { tools_.SetPickTrackerAvailable(available); }
  void SetQuizAvailable(bool available) { tools_.SetQuizAvailable(available); }
  void SetOptionsAvailable(bool available) { tools_.SetOptionsAvailable(available); }
  void SetSelectionToolsAvailable(bool available) { tools_.SetSelectionToolsAvailable(available); }
  void SetHideSelectedEnabled(bool enabled) { tools_.SetHideSelectedEnabled(enabled); }
  void SetOpenSelectedEnabled(bool enabled) { tools_.SetOpenSelectedEnabled(enabled); }
  void SetRefreshToolsChecked(bool checked) { tools_.SetRefreshToolsChecked(checked); }
  void SetPackAChecked(bool checked) { tools_.SetPackAChecked(checked); }
  void SetPackBChecked(bool checked) { tools_.SetPackBChecked(checked); }
  void SetPackAActive(bool active) { tools_.SetPackAActive(active); }
  void SetPackBActive(bool active) { tools_.SetPackBActive(active); }
  void SetLayersButtonInactive() { SetLayersButtonActive(false); }
  void ShowTimedMessage(std::string_view text, int milliseconds) { indicators_.ShowTimedMessage(text, milliseconds); }
  void ShowMessage(std::string_view text) { indicators_.ShowMessage(text); }
  void HideMessage() { indicators_.HideMessage(); }
  void OpenGestureOverlay(std::string_view closeText);
  void ShowGestureStep(std::string_view counter, std::string_view title, std::string_view text) {
    gesture_.ShowStep(counter, title, text);
  }
  void ShowGestureComplete(std::string_view title, std::string_view text, std::string_view doneText) {
    gesture_.ShowComplete(title, text, doneText);
  }
  void SetGestureProgress(float fraction) { gesture_.SetProgress(fraction); }
  void ResetGestureProgress() { SetGestureProgress(0.0f); }
  void CloseGestureOverlay() { gesture_.Close(); }
  void SetFullView(bool on);

  // ---- state, for the presenter and tests ----
  bool IsFullView() const { return fullView_; }
  bool IsOverlayMode() const { return overlayMode_; }
  bool LabelsOn() const { return labelsOn_; }
  bool IsInfoPanelOpen() const { return infoPanelOpen_; }
  bool IsLayersPanelOpen() const { return layersPanelOpen_; }
  bool IsBusy() const { return indicators_.IsBusy(); }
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
  void OnThemeChanged(int theme);

  // Layout, theme and panels.
  void ApplyShapeClasses();
  void LiftBottomExtraOnNearSquare();
  void ApplyChromeVisibility();
  void ApplyHandheldLayout();
  void RefreshInfoPanelVisibility();
  void CloseInfoPanel();
  void RefreshWorldLabel();
  void RefreshLabelsButton();
  void MarkLayoutChanged();
  // The desktop and handheld "More" buttons show whether the menu is open.
  void SetMoreButtonsPressed(bool pressed);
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
  void ScrollDescriptionToTop();
  void SetWorldLabelText(const std::string& name, const std::string& id, const std::string& description,
                         const std::shared_ptr<engine::GameObject>& target);

  // Per frame.
  void CloseMoreMenuOnTapOutside();
  void CheckPendingLayersTap();

  // Elements of the current tree.
  Ptr<Element> root_;
  MainViewerElements el_;
  ViewerToolStates tools_{el_};
  std::array<Ptr<Button>, 4> sectionItems_{};
  AnimatedPopup moreMenu_;
  AnimatedPopup layersPanel_;
  LayerToggleRows layerRows_;
  WorldLabel worldLabel_;
  InfoSheet sheet_{[this] { MarkLayoutChanged(); }};
  BottomPanelDrag bottomDrag_{[this] { MarkLayoutChanged(); }};
  ViewerIndicators indicators_;
  GestureOverlayPanel gesture_;
  SearchPopup searchBox_;

  // Bindings made on enable, removed on disable.
  std::vector<ButtonBinding> bindings_;
  engine::ui::CallbackId searchFieldCallback_;
  bool rootPointerBound_ = false;
  // The section bar's buttons are bound once per element.
  std::array<std::weak_ptr<Button>, 4> boundSectionItems_{};

  // Flags.
  bool fullView_ = false;
  bool labelsOn_ = true;
  bool overlayMode_ = false;
  bool infoPanelOpen_ = false;
  bool layersPanelOpen_ = false;

  // Lets a scheduled step of a show see that a newer one came.
  int showCounter_ = 0;

  // The tap-outside rules of the pop-ups.
  PopupTaps taps_;

  // Services and engine objects.
  std::shared_ptr<engine::Camera> camera_;
  std::shared_ptr<IDeviceProfile> device_;
  CameraBackground background_;
  engine::EventToken themeToken_;
  engine::EventToken overlayToken_;
};

}  // namespace velmora
