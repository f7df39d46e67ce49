/*
 * Finds the elements of the 3D workspace in its UI document, turns clicks on them into events for
 * listeners, and decides which elements are displayed. The lookup runs in Awake and again in
 * OnEnable, which then binds the handlers; OnDisable takes them off and restores the camera. A
 * typical handler reports the click to analytics, updates the view's own state, such as an open
 * pop-up, and then invokes an event. Full view, overlay mode and the open layers panel are flags
 * shared by the methods: ApplyChromeVisibility and the info panel and world label refreshes derive
 * the display from them, so a change to a flag has to be followed by the matching refresh. Changes
 * that may uncover or cover the scene are announced through CameraLayoutChanged.
 */
#include "main_viewer/MainViewerView.h"

#include <algorithm>
#include <cmath>

#include "app/logging/FileLogService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/Text.h"
#include "engine/core/TextNumber.h"
#include "engine/core/Time.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/ElementScheduler.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScheduledItem.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UIDocument.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "ui/layout/ScreenShape.h"
#include "ui/layout/SectionNavBar.h"
#include "ui/localization/LocalizationNames.h"
#include "main_viewer/PopupTaps.h"
#include "main_viewer/StructureInfoTexts.h"
#include "main_viewer/ViewerViewport.h"
#include "main_viewer/ViewerElementTexts.h"
#include "ui/theme/ThemeController.h"
#include "viewer/OverlayModeFlag.h"

namespace velmora {

using engine::Vector2;
using engine::ui::DisplayStyle;
using engine::ui::Length;
using engine::ui::PickingMode;
using engine::ui::StyleKeyword;
using engine::ui::TrickleDown;

namespace {

// Accepts null, so handlers can pass elements that a given layout does not have.
void SetClass(engine::ui::VisualElement* element, std::string_view className, bool on) {
  if (element) element->EnableInClassList(className, on);
}

// The one route by which this code shows and hides elements. Many callers pass the pointer of an
// optional element unchecked, so AnimatedPopup::Show has to accept null.
void Display(engine::ui::VisualElement* element, bool shown) { AnimatedPopup::Show(element, shown); }

// Tests the element's own computed display, not that of its ancestors; a null element counts as
// not displayed.
bool IsResolvedDisplayed(const engine::ui::VisualElement* element) {
  return element && element->GetComputedStyle().display != DisplayStyle::None;
}

// An element laid out at 320 by 48 gives "shown 320x48", the same one with display none starts
// with "hidden", and null gives "missing".
std::string DiagnosticOf(const engine::ui::VisualElement* element) {
  if (!element) return "missing";
  const auto& layout = element->Layout();
  return std::string(IsResolvedDisplayed(element) ? "shown " : "hidden ") + engine::text::ToFixed(layout.width, 0) +
         "x" + engine::text::ToFixed(layout.height, 0);
}

}  // namespace

MainViewerView::MainViewerView() = default;
MainViewerView::~MainViewerView() = default;

// The device may arrive before or after the element lookup: without a root the layout call returns
// at once, and LookupElements applies the layout again when the root is found.
void MainViewerView::Construct(std::shared_ptr<IDeviceProfile> device) {
  device_ = std::move(device);
  ApplyHandheldLayout();
}

// ---- lifecycle ---------------------------------------------------------------

void MainViewerView::Awake() {
  ScreenView::Awake();
  // A camera that is already set is kept; the main camera is the fallback.
  if (!camera_) camera_ = engine::Camera::Main();
  LookupElements();
}

// Looks the elements up again before binding, so that the handlers sit on the elements of the
// current tree and not on those found in Awake. The two token checks keep a repeated enable from
// subscribing twice.
void MainViewerView::OnEnable() {
  ScreenView::OnEnable();
  LookupElements();
  if (Theme() && root_) Theme()->ApplyThemeClass(root_.get());
  BindCallbacks();
  LocalizeTexts();
  ApplyThemeToView(CurrentTheme());
  if (Theme() && !themeToken_) themeToken_ = Theme()->AddThemeChanged([this](int theme) { OnThemeChanged(theme); });
  if (!overlayToken_) overlayToken_ = OverlayModeFlag::Changed().Add([this](bool on) { ApplyOverlayMode(on); });
  // Reads the current value as well as subscribing, since a change made while the view was
  // disabled reached no handler here. It must precede ApplyChromeVisibility, which uses the flag.
  overlayMode_ = OverlayModeFlag::Value();
  ApplyCameraBackground();
  ApplyChromeVisibility();
}

// Undoes OnEnable. The tokens are emptied after removal because OnEnable subscribes only when they
// are empty; the camera gets back what ApplyCameraBackground changed.
void MainViewerView::OnDisable() {
  if (overlayToken_) OverlayModeFlag::Changed().Remove(overlayToken_);
  overlayToken_ = {};
  if (Theme() && themeToken_) Theme()->RemoveThemeChanged(themeToken_);
  themeToken_ = {};
  UnbindCallbacks();
  worldLabel_.SetVisible(false);
  RestoreCamera();
  ScreenView::OnDisable();
}

// Raised on entering the pause, not on resuming. A pause followed by a quit invokes the event
// twice, so its listeners must tolerate the repeat.
void MainViewerView::OnApplicationPause(bool paused) {
  if (paused) AppPausing.Invoke();
}

void MainViewerView::OnApplicationQuit() { AppPausing.Invoke(); }

void MainViewerView::ShowScreenView() {
  ScreenView::ShowScreenView();
  if (Analytics()) Analytics()->SetViewerActive(true);
  Display(root_.get(), true);
  Display(el_.window.get(), true);
  // Numbers this show so that an older scheduled step can tell it is outdated. After two quick
  // shows numbered 4 and 5, the step of 4 finds the counter at 5 and does nothing; the step of 5
  // adds the class.
  const int shown = ++showCounter_;
  if (!el_.window) return;
  // The window goes back to its entering state first and gets the shown class in a later scheduled
  // step. Adding both in one go would leave a style transition no starting state to run from.
  el_.window->RemoveFromClassList(Classes::WindowShown);
  el_.window->AddToClassList(Classes::WindowEntering);
  std::weak_ptr<MainViewerView> self = engine::SharedFrom(this);
  el_.window->Schedule()
      .Execute([self, shown] {
        auto view = self.lock();
        if (engine::IsAlive(view) && view->showCounter_ == shown && view->el_.window) {
          view->el_.window->AddToClassList(Classes::WindowShown);
        }
      })
      ->StartingIn(1);
}

// Leaves full view and closes both pop-ups so that the next show starts with neither. They close
// at once, because the window disappears in the same call and a transition would not be seen. The
// overlay flag is not reset here.
void MainViewerView::HideScreenView() {
  fullView_ = false;
  ApplyChromeVisibility();
  HideMoreMenuAtOnce();
  CloseLayersPanelAtOnce();
  SetClass(el_.more.get(), Classes::Pressed, false);
  SetClass(el_.handheldMore.get(), Classes::ButtonPressed, false);
  SetClass(el_.layers.get(), Classes::ButtonPressed, false);
  if (Analytics()) Analytics()->SetViewerActive(false);
  Display(root_.get(), false);
  Display(el_.window.get(), false);
  ScreenView::HideScreenView();
}

// ---- element lookup ----------------------------------------------------------

void MainViewerView::LookupElements() {
  if (!Document()) {
    if (Logger()) Logger()->Error("The main viewer has no UI document; it shows nothing.");
    return;
  }
  root_ = DocumentRoot();
  if (!root_) return;
  root_->AddToClassList(Classes::Root);
  ApplyShapeClasses();
  // The root itself takes no pointer hits, so presses on its empty area can pass to what lies
  // behind it, while its children can still be hit.
  root_->SetPickingMode(PickingMode::Ignore);

  auto& r = *root_;
  using engine::ui::Label;
  el_.Lookup(r);
  if (el_.overlayMain) el_.overlayMain->AddToClassList(Classes::OverlayMain);
  // The helpers hold elements, not names, so they are attached again after each lookup, and after
  // el_.Lookup because most of them take their elements from el_. Otherwise they would go on
  // driving the elements of an earlier tree.
  moreMenu_.Attach(r.Q(Names::MoreMenu));
  layersPanel_.Attach(r.Q(Names::LayersPanel));
  layerRows_.Lookup(r);
  worldLabel_.AttachElement(el_.worldLabelElement);
  sheet_.Attach(el_.infoPanel, el_.infoHandle, el_.infoCollapse);
  bottomDrag_.Attach(el_.bottomPanel, el_.bottomContent, el_.bottomCompanion, el_.infoPanel);
  indicators_.Attach({el_.downloadPanel, el_.downloadFill, el_.busyPanel, el_.busySpinner, el_.messageBar, el_.downloadLabel,
                      el_.downloadPercent, el_.busyLabel, el_.messageLabel});
  gesture_.Attach({el_.gestureOverlay, el_.gestureStep, el_.gestureFill, el_.gestureCounter, el_.gestureTitle, el_.gestureText,
                   el_.gesturePercent, el_.gestureClose, el_.gestureDone});
  searchBox_.Attach({el_.searchPopup, el_.searchResults, el_.searchField, el_.searchHint, el_.search});

  // Each lookup starts with both pop-ups closed, whatever state the helpers or the tree had
  // before.
  HideMoreMenuAtOnce();
  CloseLayersPanelAtOnce();
  SetMoreButtonsPressed(false);
  BindSectionBar();

  if (el_.titleBar) {
    el_.titleBar->SetPickingMode(PickingMode::Position);
    for (const auto& button : {el_.minimize, el_.maximize, el_.close}) {
      if (!button) continue;
      button->SetEnabled(true);
      button->SetPickingMode(PickingMode::Position);
    }
    BringTitleBarToFront();
  }
  ApplyChromeVisibility();
  ApplyHandheldLayout();
  LogElementDiagnostics("lookup");
}

void MainViewerView::ApplyShapeClasses() {
  if (!root_) return;
  root_->AddToClassList(Classes::WindowContainer);
  // The size is read once so that both shape tests judge the same width and height.
  const int width = engine::Screen::Width();
  const int height = engine::Screen::Height();
  ScreenShape::ApplyLayoutClasses(*root_, ScreenShape::IsLandscape(width, height),
                                  ScreenShape::IsNearSquare(width, height));
  LiftBottomExtraOnNearSquare();
}

void MainViewerView::LiftBottomExtraOnNearSquare() {
  if (!root_ || !ScreenShape::IsNearSquare()) return;
  auto extra = root_->Q(std::string_view{}, Names::BottomExtraClass);
  // The lookup runs more than once; an element that already sits under the root was lifted by an
  // earlier run and stays where it is.
  if (!extra || extra->Parent() == root_.get()) return;
  // The old parent is taken before the removal, since afterwards the element no longer has one.
  auto parent = extra->ParentShared();
  extra->RemoveFromHierarchy();
  extra->SetPickingMode(PickingMode::Position);
  root_->Add(extra);
  if (!parent) return;
  parent->SetPickingMode(PickingMode::Ignore);
  // A container left without children is hidden, so it takes no space in the layout.
  if (parent->ChildCount() == 0) Display(parent.get(), false);
  auto grandparent = parent->ParentShared();
  if (grandparent && grandparent != root_ && grandparent->ChildCount() == 1) {
    grandparent->SetPickingMode(PickingMode::Ignore);
    Display(grandparent.get(), false);
  }
}

// BringToFront reorders an element among its siblings only, making it the last child of its own
// parent. Buttons that share a parent therefore end up in the order minimize, maximize, close.
void MainViewerView::BringTitleBarToFront() {
  for (const auto& button : {el_.minimize, el_.maximize, el_.close}) {
    if (button) button->BringToFront();
  }
  if (el_.titleBar) el_.titleBar->BringToFront();
}

void MainViewerView::BindSectionBar() {
  if (!root_) return;
  // The items of a tree are bound once, however often the lookup runs.
  static constexpr std::array<std::string_view, 4> kItems = {SectionNavBar::HomeItem, SectionNavBar::CatalogueItem,
                                                             SectionNavBar::SearchItem, SectionNavBar::ProfileItem};
  // Paired with kItems by index: item i raises event i, so both lists must be changed together.
  std::array<engine::Event<>*, 4> events = {&NavHomeClicked, &NavCatalogClicked, &NavSearchClicked, &NavProfileClicked};
  for (std::size_t i = 0; i < kItems.size(); ++i) {
    sectionItems_[i] = root_->Q<Button>(kItems[i]);
    const auto& item = sectionItems_[i];
    // These handlers are not in bindings_, so UnbindCallbacks leaves them in place and this check
    // prevents a second one. The same element is skipped on the next lookup; after a rebuild the
    // item is a new element, the comparison fails and it is bound.
    if (!item || boundSectionItems_[i].lock() == item) continue;
    boundSectionItems_[i] = item;
    std::weak_ptr<MainViewerView> self = engine::SharedFrom(this);
    std::string name = item->Name();
    // Points at a member of this view, so the handler may use it only after the weak pointer has
    // been locked.
    auto* event = events[i];
    item->Clicked().Add([self, name, event] {
      auto view = self.lock();
      if (!engine::IsAlive(view)) return;
      view->Report(name);
      event->Invoke();
    });
  }
  SectionNavBar::MarkCurrentSection(root_.get(), SectionNavBar::ViewerItem);
}

// ---- bindings ----------------------------------------------------------------

void MainViewerView::Report(std::string_view analyticsName) const {
  if (Analytics() && !analyticsName.empty()) Analytics()->ReportUiAction(analyticsName);
}

void MainViewerView::Report(const Ptr<Button>& button) const {
  if (button) Report(button->Name());
}

// Records the button with its token so that UnbindCallbacks can remove the handler, which is why
// handlers may capture this directly. A second bind to the same button replaces the first: the
// later call wins.
void MainViewerView::BindClick(const Ptr<Button>& button, std::function<void()> handler) {
  if (!button) return;
  // A button (the handheld ones are found again after a rebuild) never holds
  // a handler twice.
  for (auto it = bindings_.begin(); it != bindings_.end();) {
    if (it->button == button) {
      button->Clicked().Remove(it->token);
      // The erase already yields the next entry, so the iterator advances only in the other
      // branch.
      it = bindings_.erase(it);
    } else {
      ++it;
    }
  }
  bindings_.push_back({button, button->Clicked().Add(std::move(handler))});
}

// The event is captured by reference and has to outlive the binding, as the view's own events do.
// The name is copied into a string because the view passed in may not last until the click.
void MainViewerView::BindEvent(const Ptr<Button>& button, engine::Event<>& event, std::string_view analyticsName) {
  if (!button) return;
  std::string name = analyticsName.empty() ? button->Name() : std::string(analyticsName);
  BindClick(button, [this, name, &event] {
    Report(name);
    event.Invoke();
  });
}

void MainViewerView::BindCallbacks() {
  // Makes a repeated call harmless: earlier handlers come off before new ones go on.
  UnbindCallbacks();
  if (!root_) return;
  BindClick(el_.back, [this] { OnBackButton(); });
  BindClick(el_.search, [this] { OnSearchButton(); });
  if (el_.searchField) {
    searchFieldCallback_ = el_.searchField->RegisterValueChangedCallback(
        [this](engine::ui::ChangeEvent<std::string>& event) { OnSearchFieldChanged(event.NewValue()); });
  }
  BindClick(el_.more, [this] { OnMoreButton(); });
  BindClick(el_.handheldMore, [this] { OnMoreButton(); });
  BindClick(el_.labels, [this] { OnLabelsButton(); });
  BindClick(el_.fullViewButton, [this] { OnFullViewButton(); });
  BindClick(el_.handheldFullView, [this] { OnFullViewButton(); });
  BindEvent(el_.minimize, MinimizeClicked);
  BindEvent(el_.maximize, MaximizeClicked);
  BindEvent(el_.close, CloseClicked);

  // Both quiz controls report the row's name, and the three camera reset buttons share one name
  // too, so analytics sees one action whichever button was clicked. If the naming element is
  // absent, the constant from Names stands in.
  const std::string quizName = el_.quizRow ? el_.quizRow->Name() : std::string(Names::QuizRow);
  const std::string resetName = el_.resetCamera2 ? el_.resetCamera2->Name() : std::string(Names::ResetCamera2);
  BindEvent(el_.pins, PinsClicked);
  BindEvent(el_.quiz, QuizClicked, quizName);
  BindEvent(el_.quizRow, QuizClicked, quizName);
  BindEvent(el_.resetCamera, ResetCameraClicked, resetName);
  BindEvent(el_.resetCamera2, ResetCameraClicked, resetName);
  BindEvent(el_.handheldResetCamera, ResetCameraClicked, resetName);
  BindEvent(el_.colorCoding, ColorCodingClicked);
  BindEvent(el_.multiSelect, MultiSelectClicked);
  BindEvent(el_.pickTracker, PickTrackerModeClicked);
  BindEvent(el_.isolate, IsolateClicked);
  BindEvent(el_.isolateRow, IsolateClicked);
  BindEvent(el_.hideSelected, HideSelectedClicked);
  BindEvent(el_.handheldHideSelected, HideSelectedClicked);
  BindEvent(el_.openSelected, OpenSelectedClicked);
  BindEvent(el_.options, OptionsClicked);
  BindEvent(el_.stepB, RegionStepBClicked);
  BindEvent(el_.stepA, RegionStepAClicked);
  BindEvent(el_.packA, DownloadPackAClicked);
  BindEvent(el_.packARow, DownloadPackAClicked);
  BindEvent(el_.packB, DownloadPackBClicked);
  BindEvent(el_.packBRow, DownloadPackBClicked);
  BindEvent(el_.refreshTools, RefreshToolsClicked);
  BindClick(el_.layers, [this] { OnLayersButton(); });
  BindClick(el_.tutorialRow, [this] { OnTutorialButton(); });
  BindClick(el_.stepBack, [this] { OnStepBackButton(); });
  // The numbers are those MarkThemeButtons tests for: 3 selects the light button, 2 the dark one.
  BindClick(el_.themeLight, [this] { OnThemeButton(3); });
  BindClick(el_.themeDark, [this] { OnThemeButton(2); });
  BindClick(el_.infoCollapse, [this] { OnInfoToggle(); });
  BindEvent(el_.gestureClose, TutorialCloseClicked);
  BindEvent(el_.gestureDone, TutorialDoneClicked);
  BindClick(layerRows_.AllRow(), [this] { OnAllLayersClicked(); });
  for (auto layer : AnatomyLayers::All()) {
    BindClick(layerRows_.Row(layer), [this, layer] { OnLayerClicked(layer); });
  }

  sheet_.Bind();
  bottomDrag_.Bind();
  // With TrickleDown the root hears of a press before the pressed child does, so a child that
  // stops the event cannot keep the layers panel from closing.
  root_->RegisterCallback(this, &MainViewerView::OnRootPointerDown, TrickleDown::TrickleDown);
  rootPointerBound_ = true;
}

// Each entry of bindings_ keeps its own button, so a handler comes off the element it was put on
// even if el_ has since been filled from another tree. Calling this with nothing bound changes no
// button.
void MainViewerView::UnbindCallbacks() {
  for (auto& binding : bindings_) binding.button->Clicked().Remove(binding.token);
  bindings_.clear();
  if (el_.searchField && searchFieldCallback_) el_.searchField->UnregisterValueChangedCallback(searchFieldCallback_);
  searchFieldCallback_ = {};
  sheet_.Unbind();
  bottomDrag_.Unbind();
  if (root_ && rootPointerBound_) {
    root_->UnregisterCallback(this, &MainViewerView::OnRootPointerDown, TrickleDown::TrickleDown);
  }
  rootPointerBound_ = false;
}

// ---- texts ---------------------------------------------------------------------

void MainViewerView::LocalizeTexts() {
  auto* localization = Localization();
  if (!localization || !root_) return;
  LocalizeViewRoot();
  ViewerElementTexts::Apply(*root_, layerRows_, el_.searchHint.get(), *localization);
}

// Writes one log line, and only in a debug build or on a device. It may read "Main viewer elements
// (lookup): active yes/yes, alpha 1.00; root shown 1080x1920; window hidden 0x0" and so on; the
// first yes is the object's own state, the second includes its parents.
void MainViewerView::LogElementDiagnostics(std::string_view caller) {
  if (!FileLogService::IsDebugBuildOrDevice() || !root_ || !Logger()) return;
  auto object = GetGameObject();
  std::string line = "Main viewer elements (" + std::string(caller) + "): active " +
                     (object && object->ActiveSelf() ? "yes" : "no") + "/" +
                     (object && object->ActiveInHierarchy() ? "yes" : "no");
  if (GetCanvasGroup()) line += ", alpha " + engine::text::ToFixed(GetCanvasGroup()->Alpha(), 2);
  const std::pair<std::string_view, const engine::ui::VisualElement*> parts[] = {
      {"root", root_.get()}, {"window", el_.window.get()}, {"side column", el_.sideColumn.get()},
      {"bottom panel", el_.bottomPanel.get()}, {"back", el_.back.get()}, {"search", el_.search.get()}, {"more", el_.more.get()}};
  for (const auto& [name, element] : parts) line += "; " + std::string(name) + " " + DiagnosticOf(element);
  Logger()->Info(line);
}

// ---- handlers ----------------------------------------------------------------

void MainViewerView::OnBackButton() {
  Report(el_.back);
  // One press undoes one thing, in this order: full view, then the search, then the screen itself.
  // With the search open in full view, the first press leaves full view, the second closes the
  // search and the third invokes BackClicked.
  if (fullView_) {
    SetFullView(false);
    return;
  }
  if (IsSearchOpen()) {
    ClosePopups();
    return;
  }
  BackClicked.Invoke();
}

void MainViewerView::OnSearchButton() {
  Report(el_.search);
  if (IsSearchOpen()) {
    ClosePopups();
    return;
  }
  // The button closes the search itself but does not open it: opening is left to whoever handles
  // this event and calls OpenSearch.
  SearchOpened.Invoke();
}

void MainViewerView::OnSearchFieldChanged(const std::string& value) {
  // Listeners get what the search box returns for the value, which need not be the raw text of the
  // field.
  SearchQueryChanged.Invoke(searchBox_.OnFieldChanged(value));
}

void MainViewerView::OnMoreButton() {
  // The handheld button runs this handler too, so both are reported under the name of the desktop
  // one.
  Report(el_.more);
  if (!moreMenu_.Exists()) return;
  if (IsSearchOpen()) ClosePopups();
  if (moreMenu_.IsDisplayed()) {
    CloseMoreMenuWithTransition();
    return;
  }
  // Closing at once leaves the button's classes alone, so the active and pressed looks are cleared
  // separately.
  CloseLayersPanelAtOnce();
  SetLayersButtonActive(false);
  SetClass(el_.layers.get(), Classes::ButtonPressed, false);
  OpenMoreMenu();
}

void MainViewerView::OnLabelsButton() {
  Report(el_.labels);
  // The choice outlasts full view and a hide of the screen, since nothing else here changes it.
  // The label itself appears in full view only, as RefreshWorldLabel decides.
  labelsOn_ = !labelsOn_;
  RefreshLabelsButton();
  RefreshWorldLabel();
}

void MainViewerView::OnFullViewButton() {
  Report(el_.fullViewButton);
  SetFullView(!fullView_);
}

void MainViewerView::OnLayersButton() {
  Report(el_.layers);
  if (!layersPanel_.Exists()) return;
  // A second click closes the panel. Both ways end with SidePanelToggled carrying the new state,
  // after the panel and button have been changed, so listeners find the view already updated.
  if (layersPanel_.IsDisplayed()) {
    CloseLayersPanelWithTransition();
    SetLayersButtonActive(false);
    SidePanelToggled.Invoke(false);
    return;
  }
  HideMoreMenuAtOnce();
  SetMoreButtonsPressed(false);
  OpenLayersPanel(true);
  SetLayersButtonActive(true);
  SidePanelToggled.Invoke(true);
}

void MainViewerView::OnStepBackButton() {
  Report(el_.stepBack);
  HideMoreMenuAtOnce();
  SetMoreButtonsPressed(false);
  StepBackClicked.Invoke();
}

void MainViewerView::OnTutorialButton() {
  Report(el_.tutorialRow);
  HideMoreMenuAtOnce();
  SetMoreButtonsPressed(false);
  TutorialStartClicked.Invoke();
}

void MainViewerView::OnThemeButton(int theme) {
  Report(theme == 2 ? el_.themeDark : el_.themeLight);
  // The button is marked without waiting for the theme service. When the service then reports the
  // change, OnThemeChanged marks the buttons again from the number it receives.
  MarkThemeButtons(theme);
  if (Theme()) Theme()->SetThemeByUser(theme);
}

void MainViewerView::OnInfoToggle() {
  Report(el_.infoCollapse);
  if (!el_.infoPanel) return;
  sheet_.SetCollapsed(!sheet_.IsCollapsed());
}

void MainViewerView::OnAllLayersClicked() {
  Report(kAllLayersAnalyticsName);
  // The rows flip before anyone is told, and the new state goes into the log and the event. A
  // listener that ends up with another state can correct the rows through SetLayerCheckedStates.
  bool state = layerRows_.FlipAll();
  if (Logger()) Logger()->Info(std::string("All layers toggled ") + (state ? "on" : "off"));
  AllLayersToggled.Invoke(state);
}

void MainViewerView::OnLayerClicked(AnatomyLayer layer) {
  // Read for the log only: a layer that is not usable is still flipped and its event still raised,
  // so listeners have to handle that case.
  bool usable = layerRows_.IsUsable(layer);
  bool state = layerRows_.FlipRow(layer);
  if (Logger()) {
    Logger()->Info("Layer " + std::string(AnatomyLayers::NameOf(layer)) + " toggled " + (state ? "on" : "off") +
                   (usable ? "" : " (not usable)"));
  }
  LayerToggled[AnatomyLayers::IndexOf(layer)].Invoke(state);
}

// Closes the layers panel on a press outside it. The root ignores picking, so a press where no
// child lies may not arrive here; CheckPendingLayersTap, run each frame, can close the panel as
// well.
void MainViewerView::OnRootPointerDown(engine::ui::PointerDownEvent& event) {
  if (!layersPanel_.IsShown()) return;
  auto* target = event.Target();
  if (target && layersPanel_.Element()->Contains(target)) {
    taps_.PressedInsideLayersPanel();
    return;
  }
  // The layers button toggles the panel through its own click. Without this exception the press
  // would start closing the panel, and the click that follows would act on one already closing.
  if (target && el_.layers && el_.layers->Contains(target)) return;
  CloseLayersPanelWithTransition();
  SetLayersButtonActive(false);
  SidePanelToggled.Invoke(false);
}

// The camera background and the label colours read CurrentTheme, not the argument, so the theme
// service must hold the new theme before it raises the event. The root's class is set first
// because IsDarkLabelTheme also looks at it.
void MainViewerView::OnThemeChanged(int theme) {
  const int normalized = ThemeController::NormalizeTheme(theme);
  if (root_) ThemeController::ApplyThemeClass(normalized, root_.get());
  MarkThemeButtons(normalized);
  ApplyCameraBackground();
  worldLabel_.ApplyColours(IsDarkLabelTheme());
}

// ---- chrome, modes and the handheld layout -----------------------------------

void MainViewerView::ApplyChromeVisibility() {
  // Normal means neither full view nor overlay mode. Calling the method again with unchanged flags
  // gives the same display, but still announces a layout change.
  const bool normal = !fullView_ && !overlayMode_;
  const bool handheld = IsHandheld();
  Display(el_.back.get(), normal && !handheld);
  for (auto* element : {static_cast<Element*>(el_.search.get()), static_cast<Element*>(el_.more.get()), el_.sideColumn.get()}) {
    Display(element, normal);
  }
  // On the desktop the bar holds only the region steps: without them it stays hidden.
  const bool noSteps = el_.bottomPanel && el_.bottomPanel->ClassListContains(Classes::NoSteps);
  // With no steps in normal use, a handheld gives true && (true || false), so the bar is shown; a
  // desktop gives true && (false || false), so it is hidden.
  Display(el_.bottomPanel.get(), normal && (handheld || !noSteps));
  if (root_) {
    for (const auto& extra : root_->Query(std::string_view{}, Names::BottomExtraClass)) Display(extra.get(), normal);
  }
  // The labels button belongs to full view alone, while the full view button stays in both states,
  // since it is also the way back.
  Display(el_.labels.get(), fullView_ && !overlayMode_);
  Display(el_.fullViewButton.get(), !overlayMode_);
  SetClass(el_.fullViewButton.get(), Classes::Pressed, fullView_);
  if (el_.handheldFullView) {
    Display(el_.handheldFullView.get(), handheld && !overlayMode_);
    SetClass(el_.handheldFullView.get(), Classes::Active, fullView_);
  }
  const bool portraitOrSquare = !ScreenShape::IsLandscape();
  Display(el_.bottomCompanion.get(), normal && portraitOrSquare && !handheld);
  RefreshInfoPanelVisibility();
  RefreshLabelsButton();
  RefreshWorldLabel();
  MarkLayoutChanged();
  // Comes last so that the calls above do not overwrite what the handheld layout sets on the same
  // elements.
  if (handheld) ApplyHandheldLayout();
}

void MainViewerView::SetFullView(bool on) {
  // The clean-up runs on entering only; asking for full view again does not raise SidePanelToggled
  // a second time.
  if (on && !fullView_) {
    ClosePopups();
    HideMoreMenuAtOnce();
    CloseLayersPanelAtOnce();
    SetClass(el_.layers.get(), Classes::ButtonPressed, false);
    SidePanelToggled.Invoke(false);
    // Nothing covers the scene in full view, so the camera gets the whole rectangle. No rectangle
    // is set on leaving; the layout event raised by ApplyChromeVisibility is the cue to compute
    // one.
    if (camera_) camera_->SetRect(engine::Rect(0, 0, 1, 1));
  }
  fullView_ = on;
  ApplyChromeVisibility();
}

void MainViewerView::ApplyOverlayMode(bool on) {
  if (on && !overlayMode_) {
    moreMenu_.Invalidate();
    layersPanel_.Invalidate();
    // The message timer and the search focus are cancelled before the pop-ups close, so that
    // neither acts once the overlay is up.
    indicators_.CancelMessageTimer();
    searchBox_.CancelFocus();
    ClosePopups();
    HideMoreMenuAtOnce();
    CloseLayersPanelAtOnce();
    SetClass(el_.layers.get(), Classes::ButtonPressed, false);
    SidePanelToggled.Invoke(false);
  }
  overlayMode_ = on;
  ApplyChromeVisibility();
}

void MainViewerView::ApplyHandheldLayout() {
  if (!IsHandheld() || !root_) return;
  const bool created = HandheldLayout::Apply(*root_, el_, moreMenu_, overlayMode_, fullView_);
  // Newly created buttons have no handlers yet. During a lookup in OnEnable bindings_ is still
  // empty and BindCallbacks follows anyway; binding here serves the case where the layout creates
  // them while the view is already bound.
  if (created && IsActiveAndEnabled() && !bindings_.empty()) {
    const std::string resetName = el_.resetCamera2 ? el_.resetCamera2->Name() : std::string(Names::ResetCamera2);
    BindEvent(el_.handheldResetCamera, ResetCameraClicked, resetName);
    BindEvent(el_.handheldHideSelected, HideSelectedClicked);
    BindClick(el_.handheldMore, [this] { OnMoreButton(); });
  }
}

void MainViewerView::RefreshInfoPanelVisibility() {
  if (!el_.infoPanel) return;
  // The class records that the panel is wanted, the display whether it can be seen now. A panel
  // opened while the layers panel is open gets the class but stays hidden, and appears when
  // SetLayersPanelOpenFlag clears the flag and calls this again.
  const bool shown = el_.infoPanel->ClassListContains(Classes::InfoOpen) && !fullView_ && !overlayMode_ &&
                     !layersPanelOpen_;
  Display(el_.infoPanel.get(), shown);
}

void MainViewerView::RefreshWorldLabel() {
  const bool show = infoPanelOpen_ && fullView_ && labelsOn_ && !overlayMode_ && engine::IsAlive(worldLabel_.Target());
  worldLabel_.SetVisible(show);
  // Placed at once, so that it does not spend a frame at its former position before Update moves
  // it.
  if (show) worldLabel_.Update(camera_.get());
}

void MainViewerView::RefreshLabelsButton() {
  if (!el_.labels) return;
  const bool handheld = IsHandheld();
  // The on state is drawn with one class on the desktop and another on a handheld. Both are
  // written each time, so neither is left behind if the device becomes known later.
  el_.labels->EnableInClassList(Classes::Pressed, labelsOn_ && !handheld);
  el_.labels->EnableInClassList(Classes::Active, labelsOn_ && handheld);
  el_.labels->EnableInClassList(Classes::LabelsOff, !labelsOn_);
}

void MainViewerView::MarkLayoutChanged() {
  // Raised twice: now, and from the scheduler once the tree has had a chance to lay itself out.
  // Sizes measured during the first call may still be those from before the change.
  CameraLayoutChanged.Invoke();
  if (!root_) return;
  std::weak_ptr<MainViewerView> self = engine::SharedFrom(this);
  root_->Schedule().Execute([self] {
    auto view = self.lock();
    if (engine::IsAlive(view)) view->CameraLayoutChanged.Invoke();
  });
}

// ---- information panel ---------------------------------------------------------

std::string MainViewerView::IdentifierLine(std::string_view id) { return StructureInfoTexts::IdentifierLine(id); }

std::string MainViewerView::OneLineDescription(std::string_view description) {
  return StructureInfoTexts::OneLineDescription(description);
}

void MainViewerView::ShowStructureInfo(const StructureRecord* record,
                                       const std::shared_ptr<engine::GameObject>& target) {
  // Without a record the panel keeps its present content. With one it is filled but not opened;
  // that is the task of OpenInfoPanel or SetInfoPanelOpen.
  if (!record) return;
  const auto texts = StructureInfoTexts::ForRecord(*record, Localization());
  if (el_.infoTitle) el_.infoTitle->SetText(texts.name);
  if (el_.infoId) {
    // ShowNoSelection hides this line, so it has to be displayed again for a structure.
    Display(el_.infoId.get(), true);
    el_.infoId->SetText(texts.identifier);
  }
  if (el_.infoDescription) el_.infoDescription->SetText(texts.description);
  SetWorldLabelText(texts.name, texts.identifier, OneLineDescription(texts.description), target);
  ScrollDescriptionToTop();
}

void MainViewerView::SetWorldLabelText(const std::string& name, const std::string& id, const std::string& description,
                                       const std::shared_ptr<engine::GameObject>& target) {
  if (auto owner = GetTransform()) worldLabel_.Ensure(*owner);
  worldLabel_.SetTexts(name, id, description, target);
  worldLabel_.ApplyColours(IsDarkLabelTheme());
  RefreshWorldLabel();
}

void MainViewerView::ScrollDescriptionToTop() {
  if (!el_.infoScroll) return;
  // Set now and again from the scheduler, because the new text is laid out later and may change
  // the scrollable height. The weak pointer covers a scroll view that is gone by then.
  el_.infoScroll->SetScrollOffset(Vector2(0, 0));
  std::weak_ptr<engine::ui::ScrollView> scroll = el_.infoScroll;
  el_.infoScroll->Schedule().Execute([scroll] {
    if (auto alive = scroll.lock()) alive->SetScrollOffset(Vector2(0, 0));
  });
}

void MainViewerView::OpenInfoPanel() {
  // The flag governs the world label and the class governs the panel, so the two must be changed
  // together.
  infoPanelOpen_ = true;
  SetClass(el_.infoPanel.get(), Classes::InfoOpen, true);
  RefreshInfoPanelVisibility();
  RefreshWorldLabel();
  MarkLayoutChanged();
}

void MainViewerView::SetInfoPanelOpen(bool open) {
  infoPanelOpen_ = open;
  SetClass(el_.infoPanel.get(), Classes::InfoOpen, open);
  // Without a target the label cannot be shown, so a structure that is no longer described does
  // not keep its label.
  if (!open) worldLabel_.ClearTarget();
  RefreshInfoPanelVisibility();
  RefreshWorldLabel();
  MarkLayoutChanged();
}

void MainViewerView::CloseInfoPanel() {
  infoPanelOpen_ = false;
  worldLabel_.ClearTarget();
  SetClass(el_.infoPanel.get(), Classes::InfoOpen, false);
  RefreshInfoPanelVisibility();
  RefreshWorldLabel();
  MarkLayoutChanged();
}

void MainViewerView::ShowNoSelection() {
  // In portrait an empty selection closes the panel, leaving the room to the scene; in landscape
  // the panel stays open and shows a hint instead.
  if (!ScreenShape::IsLandscape()) {
    CloseInfoPanel();
    return;
  }
  // Has to come before OpenInfoPanel, which sets the open flag and refreshes the label: in full
  // view with labels on, the label of the previous structure would otherwise appear.
  worldLabel_.ClearTarget();
  if (el_.infoTitle) el_.infoTitle->SetText(StructureInfoTexts::NoSelectionTitle(Localization()));
  if (el_.infoId) {
    el_.infoId->SetText("");
    Display(el_.infoId.get(), false);
  }
  if (el_.infoDescription) {
    el_.infoDescription->SetText(StructureInfoTexts::NoSelectionHint(Localization(), IsHandheld()));
  }
  if (el_.infoPanel) {
    // Opens the hint at its normal size: the collapsed class goes, and the Null keyword drops an
    // inline height so that the style sheet decides again.
    el_.infoPanel->RemoveFromClassList(Classes::InfoCollapsed);
    el_.infoPanel->Style().height = StyleKeyword::Null;
  }
  OpenInfoPanel();
  ScrollDescriptionToTop();
}

// ---- camera viewport -----------------------------------------------------------

float MainViewerView::GetBottomPanelTop() {
  // Zero means that nothing covers the scene from below. This measure applies outside landscape
  // and GetSideColumnRight in landscape only, so at most one of the two is nonzero at a time.
  if (ScreenShape::IsLandscape() || fullView_ || overlayMode_ || !IsActiveAndEnabled() || !root_) return 0;
  return ViewerViewport::BottomPanelCover(*root_, el_.window.get(), el_.bottomPanel.get());
}

float MainViewerView::GetSideColumnRight() {
  // The side column covers the left of the view in normal landscape use.
  if (!ScreenShape::IsLandscape() || fullView_ || overlayMode_ || !IsActiveAndEnabled() || !root_) return 0;
  return ViewerViewport::SideColumnRight(*root_, el_.sideColumn.get());
}

// ---- theme ---------------------------------------------------------------------

int MainViewerView::CurrentTheme() const { return Theme() ? Theme()->CurrentTheme() : 3; }

void MainViewerView::ApplyThemeToView(int theme) { MarkThemeButtons(ThemeController::NormalizeTheme(theme)); }

void MainViewerView::MarkThemeButtons(int normalizedTheme) {
  const int theme = ThemeController::NormalizeTheme(normalizedTheme);
  SetClass(el_.themeLight.get(), Classes::ThemeSelected, theme == 3);
  SetClass(el_.themeDark.get(), Classes::ThemeSelected, theme == 2);
}

void MainViewerView::ApplyCameraBackground() {
  // The theme number 2 selects the dark background. RestoreCamera is the counterpart and runs in
  // OnDisable.
  background_.Apply(camera_, ThemeController::NormalizeTheme(CurrentTheme()) == 2);
}

void MainViewerView::RestoreCamera() { background_.Restore(camera_); }

bool MainViewerView::IsDarkLabelTheme() const {
  if (ThemeController::NormalizeTheme(CurrentTheme()) == 2) return true;
  // The root's class counts as well, so the label matches a dark tree even when there is no theme
  // service and CurrentTheme falls back to 3.
  return root_ && root_->ClassListContains(ThemeController::DarkClass);
}

// ---- pop-ups -------------------------------------------------------------------

bool MainViewerView::IsSearchOpen() const { return searchBox_.IsOpen(); }

void MainViewerView::SetMoreButtonsPressed(bool pressed) {
  SetClass(el_.more.get(), Classes::Pressed, pressed);
  SetClass(el_.handheldMore.get(), Classes::ButtonPressed, pressed);
}

void MainViewerView::HideMoreMenuAtOnce() {
  moreMenu_.HideAtOnce();
  SetMoreButtonsPressed(false);
}

void MainViewerView::CloseMoreMenuWithTransition() {
  moreMenu_.CloseWithTransition();
  SetMoreButtonsPressed(false);
}

void MainViewerView::OpenMoreMenu() {
  moreMenu_.Open(engine::Time::FrameCount(), true);
  SetMoreButtonsPressed(true);
}

void MainViewerView::OpenMoreMenuAtOnce() {
  if (!moreMenu_.Exists()) return;
  moreMenu_.Open(engine::Time::FrameCount(), false);
  SetMoreButtonsPressed(true);
}

void MainViewerView::SetLayersPanelOpenFlag(bool open) {
  // A call without a change ends here, so the many routine closes of the panel do not announce a
  // layout change.
  if (layersPanelOpen_ == open) return;
  layersPanelOpen_ = open;
  RefreshInfoPanelVisibility();
  MarkLayoutChanged();
}

void MainViewerView::SetLayersButtonActive(bool active) { SetClass(el_.layers.get(), Classes::Active, active); }

// Raises no SidePanelToggled and leaves the button's active class to the caller, so it can serve
// calls from outside as well as the button.
void MainViewerView::OpenLayersPanel(bool animate) {
  HideMoreMenuAtOnce();
  layersPanel_.Open(engine::Time::FrameCount(), animate);
  SetLayersPanelOpenFlag(true);
  SetClass(el_.layers.get(), Classes::ButtonPressed, true);
}

void MainViewerView::CloseLayersPanelWithTransition() {
  SetClass(el_.layers.get(), Classes::ButtonPressed, false);
  std::weak_ptr<MainViewerView> self = engine::SharedFrom(this);
  // The flag falls only when the transition has ended, so the information panel stays hidden until
  // the layers panel is gone. The view may be destroyed in between, hence the weak pointer.
  layersPanel_.CloseWithTransition([self] {
    auto view = self.lock();
    if (engine::IsAlive(view)) view->SetLayersPanelOpenFlag(false);
  });
}

void MainViewerView::CloseLayersPanelAtOnce() {
  layersPanel_.HideAtOnce();
  SetLayersPanelOpenFlag(false);
}

void MainViewerView::SetLayersPanelOpen(bool open, bool animate) {
  if (!layersPanel_.Exists()) return;
  if (open) {
    OpenLayersPanel(animate);
  } else if (animate) {
    CloseLayersPanelWithTransition();
  } else {
    CloseLayersPanelAtOnce();
  }
}

// Unlike OpenLayersPanel, this leaves the more menu and the pressed look of the layers button as
// they are.
void MainViewerView::OpenLayersPanelAtOnce() {
  if (!layersPanel_.Exists()) return;
  layersPanel_.Open(engine::Time::FrameCount(), false);
  SetLayersPanelOpenFlag(true);
}

void MainViewerView::OpenSearch() {
  // Checked before the other pop-ups are closed, so a layout without a search leaves them
  // untouched.
  if (!el_.searchPopup) return;
  HideMoreMenuAtOnce();
  CloseLayersPanelAtOnce();
  SetClass(el_.layers.get(), Classes::ButtonPressed, false);
  searchBox_.Open();
}

void MainViewerView::ShowSearchResults(const std::vector<SearchResultRow>& rows) {
  std::weak_ptr<MainViewerView> self = engine::SharedFrom(this);
  searchBox_.ShowResults(rows, [self](const std::string& key) {
    auto view = self.lock();
    if (!engine::IsAlive(view)) return;
    // Analytics gets the prefix followed by the key, while listeners get the key alone, so the key
    // must not carry the prefix.
    view->Report(std::string(kSearchRowAnalyticsPrefix) + key);
    view->SearchResultChosen.Invoke(key);
  });
}

// ---- indicators and tools ------------------------------------------------------

void MainViewerView::SetModelTitle(std::string_view text) {
  if (el_.modelTitle) el_.modelTitle->SetText(ViewerElementTexts::CapitalizeFirst(text));
}

void MainViewerView::SetRegionStepPanelVisible(bool visible) {
  // A handheld has no region steps, so the argument is ignored there and the bar is marked as
  // having none.
  if (IsHandheld()) {
    if (el_.regionCompanion) {
      Display(el_.regionCompanion.get(), false);
      el_.regionCompanion->SetPickingMode(PickingMode::Ignore);
    }
    SetClass(el_.bottomPanel.get(), Classes::NoSteps, true);
    ApplyHandheldLayout();
    return;
  }
  Display(el_.regionSteps.get(), visible);
  Display(el_.regionCompanion.get(), visible);
  // Must be set before ApplyChromeVisibility, which reads this class to decide whether the desktop
  // shows the bottom bar.
  SetClass(el_.bottomPanel.get(), Classes::NoSteps, !visible);
  SetClass(el_.sideColumn.get(), Classes::AboveSteps, visible);
  ApplyChromeVisibility();
}

void MainViewerView::SetLayerToggleStates(const PerLayer<bool>& enabled) { layerRows_.SetToggleStates(enabled); }

void MainViewerView::SetLayerCheckedStates(bool allLayers, const PerLayer<bool>& checked) {
  layerRows_.SetCheckedStates(allLayers, checked);
}

// ---- gesture overlay -----------------------------------------------------------

std::string MainViewerView::PercentText(float fraction) { return ViewerIndicators::PercentText(fraction); }

void MainViewerView::OpenGestureOverlay(std::string_view closeText) {
  // Overlay mode comes first, so the pop-ups and the chrome are gone before the overlay opens. It
  // sets this view's own flag and leaves OverlayModeFlag as it is.
  ApplyOverlayMode(true);
  gesture_.Open(closeText);
}

// ---- per frame -----------------------------------------------------------------


void MainViewerView::CloseMoreMenuOnTapOutside() {
  if (PopupTaps::TappedOutsideMoreMenu(root_.get(), moreMenu_, el_.more.get(), el_.handheldMore.get())) {
    CloseMoreMenuWithTransition();
  }
}

void MainViewerView::CheckPendingLayersTap() {
  // The callback takes the same three steps as OnRootPointerDown, so a panel closed by either
  // route leaves the button and the listeners in the same state.
  taps_.CheckLayersPanelTap(root_.get(), layersPanel_, [this] {
    CloseLayersPanelWithTransition();
    SetLayersButtonActive(false);
    SidePanelToggled.Invoke(false);
  });
}

void MainViewerView::Update() {
  CloseMoreMenuOnTapOutside();
  CheckPendingLayersTap();
  // The label has to follow the structure as the camera moves, so it is placed anew each frame,
  // but only while it is visible.
  if (worldLabel_.IsVisible()) worldLabel_.Update(camera_.get());
  indicators_.TurnSpinner();
}

}  // namespace velmora
