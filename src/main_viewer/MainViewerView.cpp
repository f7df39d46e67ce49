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

// Texts of the information panel when nothing is selected.
constexpr std::string_view kNoSelectionTitleKey = "viewer.info.empty_title";
constexpr std::string_view kNoSelectionTitle = "Select a structure";
constexpr std::string_view kNoSelectionHintKey = "viewer.info.empty_hint";
constexpr std::string_view kNoSelectionHint = "Click a structure of the model to read its name and description.";
constexpr std::string_view kNoSelectionHintHandheldKey = "viewer.info.empty_hint_handheld";
constexpr std::string_view kNoSelectionHintHandheld = "Tap a structure of the model to read its name and description.";

// The one-line form of a description.
constexpr std::string_view kLineBreaks[] = {"\r\n", "\n"};
constexpr std::string_view kSeparator = " ";
constexpr std::string_view kDoubledSeparator = "  ";

// Keys of the texts the view sets itself (with capitals where marked).
struct TextKey {
  std::string_view element;
  std::string_view key;
};
constexpr TextKey kFirstTextKeys[] = {{"gesture-done-button", "viewer.tutorial.done"},
                                      {"window-title", "app.title"}};
constexpr TextKey kCapitalizedKeys[] = {
    {MainViewerView::Names::IsolateRow, "viewer.menu.isolate"},
    {MainViewerView::Names::RefreshTools, "viewer.menu.linked"},
    {MainViewerView::Names::PackARow, "viewer.menu.pack_a"},
    {MainViewerView::Names::PackBRow, "viewer.menu.pack_b"},
    {LayerToggleRows::kAllLayersName, "viewer.layers.all"},
};
constexpr std::string_view kSearchHintKey = "viewer.search.hint";
constexpr std::string_view kLayerKeyPrefix = "viewer.layer.";

bool IsBlankOrKey(const std::string& text, std::string_view key) { return engine::text::IsBlank(text) || text == key; }

std::string CapitalizeFirst(std::string_view text) {
  if (text.empty()) return {};
  std::size_t offset = 0;
  char32_t first = engine::text::DecodeNext(text, offset);
  std::string result;
  engine::text::AppendUtf8(result, engine::text::ToUpper(first));
  result.append(text.substr(offset));
  return result;
}

engine::ui::TextElement* FirstText(engine::ui::VisualElement* element) {
  if (!element) return nullptr;
  engine::ui::TextElement* found = nullptr;
  element->VisitBranch([&](engine::ui::VisualElement& e) {
    found = dynamic_cast<engine::ui::TextElement*>(&e);
    return found == nullptr;
  });
  return found;
}

void SetClass(engine::ui::VisualElement* element, std::string_view className, bool on) {
  if (element) element->EnableInClassList(className, on);
}

void Display(engine::ui::VisualElement* element, bool shown) { AnimatedPopup::Show(element, shown); }

bool IsResolvedDisplayed(const engine::ui::VisualElement* element) {
  return element && element->GetComputedStyle().display != DisplayStyle::None;
}

bool Finite(float value) { return std::isfinite(value); }

std::string DiagnosticOf(const engine::ui::VisualElement* element) {
  if (!element) return "missing";
  const auto& layout = element->Layout();
  return std::string(IsResolvedDisplayed(element) ? "shown " : "hidden ") + engine::text::ToFixed(layout.width, 0) +
         "x" + engine::text::ToFixed(layout.height, 0);
}

}  // namespace

MainViewerView::MainViewerView() = default;
MainViewerView::~MainViewerView() = default;

void MainViewerView::Construct(std::shared_ptr<IDeviceProfile> device) {
  device_ = std::move(device);
  ApplyHandheldLayout();
}

// ---- lifecycle ---------------------------------------------------------------

void MainViewerView::Awake() {
  ScreenView::Awake();
  if (!camera_) camera_ = engine::Camera::Main();
  LookupElements();
}

void MainViewerView::OnEnable() {
  ScreenView::OnEnable();
  LookupElements();
  if (Theme() && root_) Theme()->ApplyThemeClass(root_.get());
  BindCallbacks();
  LocalizeTexts();
  ApplyThemeToView(CurrentTheme());
  if (Theme() && !themeToken_) themeToken_ = Theme()->AddThemeChanged([this](int theme) { OnThemeChanged(theme); });
  if (!overlayToken_) overlayToken_ = OverlayModeFlag::Changed().Add([this](bool on) { ApplyOverlayMode(on); });
  overlayMode_ = OverlayModeFlag::Value();
  ApplyCameraBackground();
  ApplyChromeVisibility();
}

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

void MainViewerView::OnApplicationPause(bool paused) {
  if (paused) AppPausing.Invoke();
}

void MainViewerView::OnApplicationQuit() { AppPausing.Invoke(); }

void MainViewerView::ShowScreenView() {
  ScreenView::ShowScreenView();
  if (Analytics()) Analytics()->SetViewerActive(true);
  Display(root_.get(), true);
  Display(el_.window.get(), true);
  const int shown = ++showCounter_;
  if (!el_.window) return;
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
  root_->SetPickingMode(PickingMode::Ignore);

  auto& r = *root_;
  using engine::ui::Label;
  el_.Lookup(r);
  if (el_.overlayMain) el_.overlayMain->AddToClassList(Classes::OverlayMain);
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

  HideMoreMenuAtOnce();
  CloseLayersPanelAtOnce();
  ResetPopupButtons();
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
  const int width = engine::Screen::Width();
  const int height = engine::Screen::Height();
  ScreenShape::ApplyLayoutClasses(*root_, ScreenShape::IsLandscape(width, height),
                                  ScreenShape::IsNearSquare(width, height));
  LiftBottomExtraOnNearSquare();
}

void MainViewerView::LiftBottomExtraOnNearSquare() {
  if (!root_ || !ScreenShape::IsNearSquare()) return;
  auto extra = root_->Q(std::string_view{}, Names::BottomExtraClass);
  if (!extra || extra->Parent() == root_.get()) return;
  auto parent = extra->ParentShared();
  extra->RemoveFromHierarchy();
  extra->SetPickingMode(PickingMode::Position);
  root_->Add(extra);
  if (!parent) return;
  parent->SetPickingMode(PickingMode::Ignore);
  if (parent->ChildCount() == 0) Display(parent.get(), false);
  auto grandparent = parent->ParentShared();
  if (grandparent && grandparent != root_ && grandparent->ChildCount() == 1) {
    grandparent->SetPickingMode(PickingMode::Ignore);
    Display(grandparent.get(), false);
  }
}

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
  std::array<engine::Event<>*, 4> events = {&NavHomeClicked, &NavCatalogClicked, &NavSearchClicked, &NavProfileClicked};
  for (std::size_t i = 0; i < kItems.size(); ++i) {
    sectionItems_[i] = root_->Q<Button>(kItems[i]);
    const auto& item = sectionItems_[i];
    if (!item || boundSectionItems_[i].lock() == item) continue;
    boundSectionItems_[i] = item;
    std::weak_ptr<MainViewerView> self = engine::SharedFrom(this);
    std::string name = item->Name();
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

void MainViewerView::BindClick(const Ptr<Button>& button, std::function<void()> handler) {
  if (!button) return;
  // A button (the handheld ones are found again after a rebuild) never holds
  // a handler twice.
  for (auto it = bindings_.begin(); it != bindings_.end();) {
    if (it->button == button) {
      button->Clicked().Remove(it->token);
      it = bindings_.erase(it);
    } else {
      ++it;
    }
  }
  bindings_.push_back({button, button->Clicked().Add(std::move(handler))});
}

void MainViewerView::BindEvent(const Ptr<Button>& button, engine::Event<>& event, std::string_view analyticsName) {
  if (!button) return;
  std::string name = analyticsName.empty() ? button->Name() : std::string(analyticsName);
  BindClick(button, [this, name, &event] {
    Report(name);
    event.Invoke();
  });
}

void MainViewerView::BindCallbacks() {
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
  root_->RegisterCallback(this, &MainViewerView::OnRootPointerDown, TrickleDown::TrickleDown);
  rootPointerBound_ = true;
}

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

std::string MainViewerView::LocalizedOr(std::string_view key, std::string_view fallback) const {
  if (!Localization()) return std::string(fallback);
  std::string text = Localization()->GetText(key, LocalizationNames::UiTable);
  return IsBlankOrKey(text, key) ? std::string(fallback) : text;
}

void MainViewerView::LocalizeTexts() {
  auto* localization = Localization();
  if (!localization || !root_) return;
  LocalizeViewRoot();
  auto apply = [&](engine::ui::TextElement* element, std::string_view key, bool capitalize) {
    if (!element) return;
    std::string text = localization->GetText(key, LocalizationNames::UiTable);
    if (IsBlankOrKey(text, key)) return;
    element->SetText(capitalize ? CapitalizeFirst(text) : text);
  };
  apply(el_.searchHint.get(), kSearchHintKey, false);
  for (const auto& [name, key] : kFirstTextKeys) apply(FirstText(root_->Q(name).get()), key, false);
  for (const auto& [name, key] : kCapitalizedKeys) apply(FirstText(root_->Q(name).get()), key, true);
  for (auto layer : LayerToggleRows::kRowOrder) {
    std::string key = std::string(kLayerKeyPrefix) + std::string(AnatomyLayers::NameOf(layer));
    apply(FirstText(layerRows_.Row(layer).get()), key, true);
  }
}

void MainViewerView::LogElementDiagnostics(std::string_view caller) {
  if (!FileLogService::IsDebugBuildOrDevice() || !root_ || !Logger()) return;
  auto object = GetGameObject();
  std::string line = "Main viewer elements (" + std::string(caller) + "): active " +
                     (object && object->ActiveSelf() ? "yes" : "no") + "/" +
                     (object && object->ActiveInHierarchy() ? "yes" : "no");
  if (GetCanvasGroup()) line += ", alpha " + engine::text::ToFixed(GetCanvasGroup()->Alpha(), 2);
  line += "; root " + DiagnosticOf(root_.get()) + "; window " + DiagnosticOf(el_.window.get()) + "; side column " +
          DiagnosticOf(el_.sideColumn.get()) + "; bottom panel " + DiagnosticOf(el_.bottomPanel.get()) + "; back " +
          DiagnosticOf(el_.back.get()) + "; search " + DiagnosticOf(el_.search.get()) + "; more " + DiagnosticOf(el_.more.get());
  Logger()->Info(line);
}

// ---- handlers ----------------------------------------------------------------

void MainViewerView::OnBackButton() {
  Report(el_.back);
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
  SearchOpened.Invoke();
}

void MainViewerView::OnSearchFieldChanged(const std::string& value) {
  SearchQueryChanged.Invoke(searchBox_.OnFieldChanged(value));
}

void MainViewerView::OnMoreButton() {
  Report(el_.more);
  if (!moreMenu_.Exists()) return;
  if (IsSearchOpen()) ClosePopups();
  if (moreMenu_.IsDisplayed()) {
    CloseMoreMenuWithTransition();
    return;
  }
  CloseLayersPanelAtOnce();
  SetLayersButtonActive(false);
  SetClass(el_.layers.get(), Classes::ButtonPressed, false);
  OpenMoreMenu();
}

void MainViewerView::OnLabelsButton() {
  Report(el_.labels);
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
  if (layersPanel_.IsDisplayed()) {
    CloseLayersPanelWithTransition();
    SetLayersButtonActive(false);
    SidePanelToggled.Invoke(false);
    return;
  }
  HideMoreMenuAtOnce();
  ResetPopupButtons();
  OpenLayersPanel(true);
  SetLayersButtonActive(true);
  SidePanelToggled.Invoke(true);
}

void MainViewerView::OnStepBackButton() {
  Report(el_.stepBack);
  HideMoreMenuAtOnce();
  ResetPopupButtons();
  StepBackClicked.Invoke();
}

void MainViewerView::OnTutorialButton() {
  Report(el_.tutorialRow);
  HideMoreMenuAtOnce();
  ResetPopupButtons();
  TutorialStartClicked.Invoke();
}

void MainViewerView::OnThemeButton(int theme) {
  Report(theme == 2 ? el_.themeDark : el_.themeLight);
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
  bool state = layerRows_.FlipAll();
  if (Logger()) Logger()->Info(std::string("All layers toggled ") + (state ? "on" : "off"));
  AllLayersToggled.Invoke(state);
}

void MainViewerView::OnLayerClicked(AnatomyLayer layer) {
  bool usable = layerRows_.IsUsable(layer);
  bool state = layerRows_.FlipRow(layer);
  if (Logger()) {
    Logger()->Info("Layer " + std::string(AnatomyLayers::NameOf(layer)) + " toggled " + (state ? "on" : "off") +
                   (usable ? "" : " (not usable)"));
  }
  LayerToggled[AnatomyLayers::IndexOf(layer)].Invoke(state);
}

void MainViewerView::OnRootPointerDown(engine::ui::PointerDownEvent& event) {
  if (!layersPanel_.IsShown()) return;
  auto* target = event.Target();
  if (target && layersPanel_.Element()->Contains(target)) {
    layersPressFrame_ = engine::Time::FrameCount();
    return;
  }
  if (target && el_.layers && el_.layers->Contains(target)) return;
  CloseLayersPanelWithTransition();
  SetLayersButtonActive(false);
  SidePanelToggled.Invoke(false);
}

void MainViewerView::OnThemeChanged(int theme) {
  const int normalized = ThemeController::NormalizeTheme(theme);
  if (root_) ThemeController::ApplyThemeClass(normalized, root_.get());
  MarkThemeButtons(normalized);
  ApplyCameraBackground();
  worldLabel_.ApplyColours(IsDarkLabelTheme());
}

// ---- chrome, modes and the handheld layout -----------------------------------

void MainViewerView::ApplyChromeVisibility() {
  const bool normal = !fullView_ && !overlayMode_;
  const bool handheld = IsHandheld();
  Display(el_.back.get(), normal && !handheld);
  for (auto* element : {static_cast<Element*>(el_.search.get()), static_cast<Element*>(el_.more.get()), el_.sideColumn.get(),
                        el_.bottomPanel.get()}) {
    Display(element, normal);
  }
  if (root_) {
    for (const auto& extra : root_->Query(std::string_view{}, Names::BottomExtraClass)) Display(extra.get(), normal);
  }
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
  if (handheld) ApplyHandheldLayout();
}

void MainViewerView::SetFullView(bool on) {
  if (on && !fullView_) {
    ClosePopups();
    HideMoreMenuAtOnce();
    CloseLayersPanelAtOnce();
    SetClass(el_.more.get(), Classes::Pressed, false);
    SetClass(el_.layers.get(), Classes::ButtonPressed, false);
    SidePanelToggled.Invoke(false);
    if (camera_) camera_->SetRect(engine::Rect(0, 0, 1, 1));
  }
  fullView_ = on;
  ApplyChromeVisibility();
}

void MainViewerView::ApplyOverlayMode(bool on) {
  if (on && !overlayMode_) {
    moreMenu_.Invalidate();
    layersPanel_.Invalidate();
    indicators_.CancelMessageTimer();
    searchBox_.CancelFocus();
    ClosePopups();
    HideMoreMenuAtOnce();
    CloseLayersPanelAtOnce();
    SetClass(el_.more.get(), Classes::Pressed, false);
    SetClass(el_.layers.get(), Classes::ButtonPressed, false);
    SidePanelToggled.Invoke(false);
  }
  overlayMode_ = on;
  ApplyChromeVisibility();
}

void MainViewerView::ApplyHandheldLayout() {
  if (!IsHandheld() || !root_) return;
  const bool created = HandheldLayout::Apply(*root_, el_, moreMenu_, overlayMode_, fullView_);
  if (created && IsActiveAndEnabled() && !bindings_.empty()) {
    const std::string resetName = el_.resetCamera2 ? el_.resetCamera2->Name() : std::string(Names::ResetCamera2);
    BindEvent(el_.handheldResetCamera, ResetCameraClicked, resetName);
    BindEvent(el_.handheldHideSelected, HideSelectedClicked);
    BindClick(el_.handheldMore, [this] { OnMoreButton(); });
  }
}

void MainViewerView::RefreshInfoPanelVisibility() {
  if (!el_.infoPanel) return;
  const bool shown = el_.infoPanel->ClassListContains(Classes::InfoOpen) && !fullView_ && !overlayMode_ &&
                     !layersPanelOpen_;
  Display(el_.infoPanel.get(), shown);
}

void MainViewerView::RefreshWorldLabel() {
  const bool show = infoPanelOpen_ && fullView_ && labelsOn_ && !overlayMode_ && engine::IsAlive(worldLabel_.Target());
  worldLabel_.SetVisible(show);
  if (show) worldLabel_.Update(camera_.get());
}

void MainViewerView::RefreshLabelsButton() {
  if (!el_.labels) return;
  const bool handheld = IsHandheld();
  el_.labels->EnableInClassList(Classes::Pressed, labelsOn_ && !handheld);
  el_.labels->EnableInClassList(Classes::Active, labelsOn_ && handheld);
  el_.labels->EnableInClassList(Classes::LabelsOff, !labelsOn_);
}

void MainViewerView::MarkLayoutChanged() {
  CameraLayoutChanged.Invoke();
  if (!root_) return;
  std::weak_ptr<MainViewerView> self = engine::SharedFrom(this);
  root_->Schedule().Execute([self] {
    auto view = self.lock();
    if (engine::IsAlive(view)) view->CameraLayoutChanged.Invoke();
  });
}

// ---- information panel ---------------------------------------------------------

std::string MainViewerView::IdentifierLine(std::string_view id) {
  if (engine::text::IsBlank(id)) return {};
  auto underscore = id.find('_');
  if (underscore != std::string_view::npos && underscore + 1 < id.size()) {
    return engine::text::Trim(id.substr(underscore + 1));
  }
  return engine::text::Trim(id);
}

std::string MainViewerView::OneLineDescription(std::string_view description) {
  if (engine::text::IsBlank(description)) return {};
  std::string text(description);
  for (auto lineBreak : kLineBreaks) text = engine::text::Replace(text, lineBreak, kSeparator);
  text = engine::text::Trim(text);
  while (text.find(kDoubledSeparator) != std::string::npos) {
    text = engine::text::Replace(text, kDoubledSeparator, kSeparator);
  }
  return text;
}

void MainViewerView::ShowStructureInfo(const StructureRecord* record,
                                       const std::shared_ptr<engine::GameObject>& target) {
  if (!record) return;
  std::string name;
  std::string description;
  if (auto* localization = Localization()) {
    name = localization->GetText(record->NameKey, LocalizationNames::UiTable);
    if (IsBlankOrKey(name, record->NameKey)) name = record->Name;
    description = localization->GetText(record->DescriptionKey, LocalizationNames::UiTable);
    if (IsBlankOrKey(description, record->DescriptionKey)) description.clear();
  } else {
    name = record->Name;
  }
  const std::string identifier = IdentifierLine(record->Id);
  if (el_.infoTitle) el_.infoTitle->SetText(name);
  if (el_.infoId) {
    Display(el_.infoId.get(), true);
    el_.infoId->SetText(identifier);
  }
  if (el_.infoDescription) el_.infoDescription->SetText(description);
  SetWorldLabelText(name, identifier, OneLineDescription(description), target);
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
  el_.infoScroll->SetScrollOffset(Vector2(0, 0));
  std::weak_ptr<engine::ui::ScrollView> scroll = el_.infoScroll;
  el_.infoScroll->Schedule().Execute([scroll] {
    if (auto alive = scroll.lock()) alive->SetScrollOffset(Vector2(0, 0));
  });
}

void MainViewerView::OpenInfoPanel() {
  infoPanelOpen_ = true;
  SetClass(el_.infoPanel.get(), Classes::InfoOpen, true);
  RefreshInfoPanelVisibility();
  RefreshWorldLabel();
  MarkLayoutChanged();
}

void MainViewerView::SetInfoPanelOpen(bool open) {
  infoPanelOpen_ = open;
  SetClass(el_.infoPanel.get(), Classes::InfoOpen, open);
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
  if (!ScreenShape::IsLandscape()) {
    CloseInfoPanel();
    return;
  }
  worldLabel_.ClearTarget();
  if (el_.infoTitle) el_.infoTitle->SetText(LocalizedOr(kNoSelectionTitleKey, kNoSelectionTitle));
  if (el_.infoId) {
    el_.infoId->SetText("");
    Display(el_.infoId.get(), false);
  }
  if (el_.infoDescription) {
    el_.infoDescription->SetText(IsHandheld() ? LocalizedOr(kNoSelectionHintHandheldKey, kNoSelectionHintHandheld)
                                           : LocalizedOr(kNoSelectionHintKey, kNoSelectionHint));
  }
  if (el_.infoPanel) {
    el_.infoPanel->RemoveFromClassList(Classes::InfoCollapsed);
    el_.infoPanel->Style().height = StyleKeyword::Null;
  }
  OpenInfoPanel();
  ScrollDescriptionToTop();
}

// ---- camera viewport -----------------------------------------------------------

float MainViewerView::GetBottomPanelTop() {
  const float screenWidth = static_cast<float>(engine::Screen::Width());
  const float screenHeight = static_cast<float>(engine::Screen::Height());
  if (ScreenShape::IsLandscape() || fullView_ || overlayMode_ || !IsActiveAndEnabled() || !root_) return 0;
  if (!IsResolvedDisplayed(root_.get()) || (el_.window && !IsResolvedDisplayed(el_.window.get()))) return 0;
  if (!el_.bottomPanel || !IsResolvedDisplayed(el_.bottomPanel.get())) return 0;
  const auto rootBound = root_->WorldBound();
  const auto bound = el_.bottomPanel->WorldBound();
  float y = screenHeight;
  if (rootBound.height > 0 && rootBound.width > 0 && Finite(bound.y)) {
    y = screenHeight * (bound.y - rootBound.y) / rootBound.height;
  }
  (void)screenWidth;
  float cover = std::max(0.0f, screenHeight - y);
  if (!(bound.width > 0 && bound.height > 0)) {
    const float resolved = el_.bottomPanel->ResolvedHeight();
    if (Finite(resolved)) cover = resolved;
  }
  return std::min(std::max(0.0f, cover - InfoSheet::kGrabStrip), kBottomShare * screenHeight);
}

float MainViewerView::GetSideColumnRight() {
  const float screenWidth = static_cast<float>(engine::Screen::Width());
  // The side column covers the left of the view in normal landscape use.
  if (!ScreenShape::IsLandscape() || fullView_ || overlayMode_ || !IsActiveAndEnabled() || !root_) return 0;
  if (root_->GetPanel() && el_.sideColumn) {
    const auto rootBound = root_->WorldBound();
    const auto column = el_.sideColumn->WorldBound();
    if (Finite(rootBound.x) && Finite(rootBound.width) && rootBound.width > 0 && Finite(column.x) &&
        Finite(column.width) && column.width > 0) {
      float right = screenWidth * (column.x + column.width - rootBound.x) / rootBound.width;
      return std::clamp(right, 0.0f, std::max(0.0f, screenWidth - 1));
    }
  }
  return std::min(std::max(0.0f, screenWidth - 1), kSideColumnFallback);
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
  if (!engine::IsAlive(camera_)) return;
  if (!cameraSaved_) {
    savedClearFlags_ = static_cast<int>(camera_->GetClearFlags());
    savedBackground_ = camera_->GetBackgroundColor();
    cameraSaved_ = true;
  }
  camera_->SetClearFlags(engine::CameraClearFlags::SolidColor);
  const bool dark = ThemeController::NormalizeTheme(CurrentTheme()) == 2;
  camera_->SetBackgroundColor(dark ? kDarkBackground : kLightBackground);
}

void MainViewerView::RestoreCamera() {
  if (!engine::IsAlive(camera_) || !cameraSaved_) return;
  camera_->SetClearFlags(static_cast<engine::CameraClearFlags>(savedClearFlags_));
  camera_->SetBackgroundColor(savedBackground_);
  cameraSaved_ = false;
}

bool MainViewerView::IsDarkLabelTheme() const {
  if (ThemeController::NormalizeTheme(CurrentTheme()) == 2) return true;
  return root_ && root_->ClassListContains(ThemeController::DarkClass);
}

// ---- pop-ups -------------------------------------------------------------------

bool MainViewerView::IsSearchOpen() const { return searchBox_.IsOpen(); }

void MainViewerView::ResetPopupButtons() {
  SetClass(el_.more.get(), Classes::Pressed, false);
  SetClass(el_.handheldMore.get(), Classes::ButtonPressed, false);
}

void MainViewerView::HideMoreMenuAtOnce() {
  moreMenu_.HideAtOnce();
  ResetPopupButtons();
}

void MainViewerView::CloseMoreMenu() { HideMoreMenuAtOnce(); }

void MainViewerView::CloseMoreMenuWithTransition() {
  moreMenu_.CloseWithTransition();
  ResetPopupButtons();
}

void MainViewerView::OpenMoreMenu() {
  moreMenu_.Open(engine::Time::FrameCount(), true);
  SetClass(el_.more.get(), Classes::Pressed, true);
  SetClass(el_.handheldMore.get(), Classes::ButtonPressed, true);
}

void MainViewerView::OpenMoreMenuAtOnce() {
  if (!moreMenu_.Exists()) return;
  moreMenu_.Open(engine::Time::FrameCount(), false);
  SetClass(el_.more.get(), Classes::Pressed, true);
  SetClass(el_.handheldMore.get(), Classes::ButtonPressed, true);
}

void MainViewerView::SetLayersPanelOpenFlag(bool open) {
  if (layersPanelOpen_ == open) return;
  layersPanelOpen_ = open;
  RefreshInfoPanelVisibility();
  MarkLayoutChanged();
}

void MainViewerView::SetLayersButtonActive(bool active) { SetClass(el_.layers.get(), Classes::Active, active); }

void MainViewerView::OpenLayersPanel(bool animate) {
  HideMoreMenuAtOnce();
  layersPanel_.Open(engine::Time::FrameCount(), animate);
  SetLayersPanelOpenFlag(true);
  SetClass(el_.layers.get(), Classes::ButtonPressed, true);
}

void MainViewerView::CloseLayersPanelWithTransition() {
  SetClass(el_.layers.get(), Classes::ButtonPressed, false);
  std::weak_ptr<MainViewerView> self = engine::SharedFrom(this);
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

void MainViewerView::OpenLayersPanelAtOnce() {
  if (!layersPanel_.Exists()) return;
  layersPanel_.Open(engine::Time::FrameCount(), false);
  SetLayersPanelOpenFlag(true);
}

void MainViewerView::OpenSearch() {
  if (!el_.searchPopup) return;
  HideMoreMenuAtOnce();
  CloseLayersPanelAtOnce();
  SetClass(el_.layers.get(), Classes::ButtonPressed, false);
  searchBox_.Open();
}

void MainViewerView::ClosePopups() { searchBox_.Close(); }

void MainViewerView::ShowSearchResults(const std::vector<SearchResultRow>& rows) {
  std::weak_ptr<MainViewerView> self = engine::SharedFrom(this);
  searchBox_.ShowResults(rows, [self](const std::string& key) {
    auto view = self.lock();
    if (!engine::IsAlive(view)) return;
    view->Report(std::string(kSearchRowAnalyticsPrefix) + key);
    view->SearchResultChosen.Invoke(key);
  });
}

// ---- indicators and tools ------------------------------------------------------

void MainViewerView::SetDownloadActive(bool active) { indicators_.SetDownloadActive(active); }

void MainViewerView::SetDownloadProgress(float fraction, std::string_view text) {
  indicators_.SetDownloadProgress(fraction, text);
}

void MainViewerView::SetDownloadPanelVisible(bool visible) { indicators_.SetDownloadPanelVisible(visible); }

void MainViewerView::SetBusy(bool busy, std::string_view text) { indicators_.SetBusy(busy, text); }

void MainViewerView::SetModelTitle(std::string_view text) {
  if (el_.modelTitle) el_.modelTitle->SetText(CapitalizeFirst(text));
}

void MainViewerView::SetRegionStepButtonsEnabled(bool stepB, bool stepA) {
  if (el_.stepB) el_.stepB->SetEnabled(stepB);
  if (el_.stepA) el_.stepA->SetEnabled(stepA);
}

void MainViewerView::SetRegionStepPanelVisible(bool visible) {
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
  SetClass(el_.bottomPanel.get(), Classes::NoSteps, !visible);
}

void MainViewerView::SetHandheldOptionsVisible(bool visible) { SetRegionStepPanelVisible(visible); }

void MainViewerView::SetLayerToggleStates(const PerLayer<bool>& enabled) { layerRows_.SetToggleStates(enabled); }

void MainViewerView::SetLayerTogglesEnabled(bool enabled) { layerRows_.SetTogglesEnabled(enabled); }

void MainViewerView::SetLayerCheckedStates(bool allLayers, const PerLayer<bool>& checked) {
  layerRows_.SetCheckedStates(allLayers, checked);
}

void MainViewerView::SetPinsActive(bool active) { SetClass(el_.pins.get(), Classes::Active, active); }
void MainViewerView::SetMultiSelectActive(bool active) { SetClass(el_.multiSelect.get(), Classes::Active, active); }

void MainViewerView::SetPickTrackerActive(bool active) {
  SetClass(el_.pickTracker.get(), Classes::Active, active);
  if (active) SetClass(el_.pickTracker.get(), Classes::Dimmed, false);
}

void MainViewerView::SetIsolateActive(bool active) {
  SetClass(el_.isolate.get(), Classes::Active, active);
  SetClass(el_.isolateRow.get(), Classes::Checked, active);
  SetClass(el_.isolateRowCheck.get(), Classes::Checked, active);
}

void MainViewerView::SetQuizActive(bool active) {
  SetClass(el_.quiz.get(), Classes::Active, active);
  if (active) SetClass(el_.quiz.get(), Classes::Dimmed, false);
}

void MainViewerView::SetOptionsActive(bool active) {
  SetClass(el_.options.get(), Classes::Active, active);
  if (active) SetClass(el_.options.get(), Classes::Dimmed, false);
}

void MainViewerView::SetPickTrackerAvailable(bool available) {
  SetClass(el_.pickTracker.get(), Classes::Dimmed, !available);
}
void MainViewerView::SetQuizAvailable(bool available) { SetClass(el_.quiz.get(), Classes::Dimmed, !available); }
void MainViewerView::SetOptionsAvailable(bool available) { SetClass(el_.options.get(), Classes::Dimmed, !available); }

void MainViewerView::SetSelectionToolsAvailable(bool available) {
  SetClass(el_.resetCamera.get(), Classes::Dimmed, !available);
  SetClass(el_.resetCamera2.get(), Classes::Dimmed, !available);
  SetClass(el_.handheldResetCamera.get(), Classes::Dimmed, !available);
}

void MainViewerView::SetHideSelectedEnabled(bool enabled) {
  if (el_.hideSelected) el_.hideSelected->SetEnabled(enabled);
}

void MainViewerView::SetOpenSelectedEnabled(bool enabled) {
  if (!el_.openSelected) return;
  el_.openSelected->SetEnabled(enabled);
  el_.openSelected->EnableInClassList(Classes::Dimmed, !enabled);
}

void MainViewerView::SetRefreshToolsChecked(bool checked) {
  SetClass(el_.refreshTools.get(), Classes::Checked, checked);
  SetClass(el_.refreshToolsCheck.get(), Classes::Checked, checked);
}

void MainViewerView::SetPackAChecked(bool checked) {
  SetClass(el_.packARow.get(), Classes::Checked, checked);
  SetClass(el_.packARowCheck.get(), Classes::Checked, checked);
}

void MainViewerView::SetPackBChecked(bool checked) {
  SetClass(el_.packBRow.get(), Classes::Checked, checked);
  SetClass(el_.packBRowCheck.get(), Classes::Checked, checked);
}

void MainViewerView::SetPackAActive(bool active) { SetClass(el_.packA.get(), Classes::Active, active); }
void MainViewerView::SetPackBActive(bool active) { SetClass(el_.packB.get(), Classes::Active, active); }
void MainViewerView::SetLayersButtonInactive() { SetLayersButtonActive(false); }

// ---- messages ------------------------------------------------------------------

void MainViewerView::ShowTimedMessage(std::string_view text, int milliseconds) {
  indicators_.ShowTimedMessage(text, milliseconds);
}

void MainViewerView::ShowMessage(std::string_view text) { indicators_.ShowMessage(text); }

void MainViewerView::HideMessage() { indicators_.HideMessage(); }

// ---- gesture overlay -----------------------------------------------------------

std::string MainViewerView::PercentText(float fraction) { return ViewerIndicators::PercentText(fraction); }

void MainViewerView::OpenGestureOverlay(std::string_view closeText) {
  ApplyOverlayMode(true);
  gesture_.Open(closeText);
}

void MainViewerView::ShowGestureStep(std::string_view counter, std::string_view title, std::string_view text) {
  gesture_.ShowStep(counter, title, text);
}

void MainViewerView::ShowGestureComplete(std::string_view title, std::string_view text, std::string_view doneText) {
  gesture_.ShowComplete(title, text, doneText);
}

void MainViewerView::SetGestureProgress(float fraction) { gesture_.SetProgress(fraction); }

void MainViewerView::CloseGestureOverlay() { gesture_.Close(); }

// ---- per frame -----------------------------------------------------------------

bool MainViewerView::TapBeganThisFrame(Vector2& panelPoint) const {
  Vector2 screen;
  bool found = false;
  const int touches = engine::Input::TouchCount();
  if (touches > 0) {
    for (int i = 0; i < touches; ++i) {
      auto touch = engine::Input::GetTouch(i);
      if (touch.phase == engine::TouchPhase::Began) {
        screen = touch.position;
        found = true;
        break;
      }
    }
  } else if (engine::Input::GetMouseButtonDown(0)) {
    auto mouse = engine::Input::MousePosition();
    screen = Vector2(mouse.x, mouse.y);
    found = true;
  }
  if (!found) return false;
  if (root_ && root_->GetPanel()) {
    panelPoint = root_->GetPanel()->ScreenToPanel(screen);
  } else {
    panelPoint = Vector2(screen.x, static_cast<float>(engine::Screen::Height()) - screen.y);
  }
  return true;
}

bool MainViewerView::ContainsPoint(const Element* element, Vector2 point) const {
  if (!element || !AnimatedPopup::IsInlineDisplayed(element) || !IsResolvedDisplayed(element)) return false;
  const auto bound = element->WorldBound();
  return point.x >= bound.x && point.x < bound.x + bound.width && point.y >= bound.y && point.y < bound.y + bound.height;
}

void MainViewerView::CloseMoreMenuOnTapOutside() {
  if (!moreMenu_.IsShown() || engine::Time::FrameCount() <= moreMenu_.OpenedFrame()) return;
  Vector2 point;
  if (!TapBeganThisFrame(point)) return;
  if (ContainsPoint(moreMenu_.Element().get(), point) || ContainsPoint(el_.more.get(), point) ||
      ContainsPoint(el_.handheldMore.get(), point)) {
    return;
  }
  CloseMoreMenuWithTransition();
}

void MainViewerView::CheckPendingLayersTap() {
  const auto frame = engine::Time::FrameCount();
  if (layersPendingTapFrame_ >= 0 && layersPendingTapFrame_ < frame) {
    const auto pending = layersPendingTapFrame_;
    layersPendingTapFrame_ = -1;
    if (layersPanel_.IsShown() && pending != layersPressFrame_) {
      CloseLayersPanelWithTransition();
      SetLayersButtonActive(false);
      SidePanelToggled.Invoke(false);
    }
  }
  if (!layersPanel_.IsShown()) {
    layersPendingTapFrame_ = -1;
    return;
  }
  Vector2 point;
  if (frame > layersPanel_.OpenedFrame() && TapBeganThisFrame(point)) layersPendingTapFrame_ = frame;
}

void MainViewerView::Update() {
  CloseMoreMenuOnTapOutside();
  CheckPendingLayersTap();
  if (worldLabel_.IsVisible()) worldLabel_.Update(camera_.get());
  indicators_.TurnSpinner();
}

}  // namespace velmora
