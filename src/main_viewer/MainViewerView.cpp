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
  Display(window_.get(), true);
  const int shown = ++showCounter_;
  if (!window_) return;
  window_->RemoveFromClassList(Classes::WindowShown);
  window_->AddToClassList(Classes::WindowEntering);
  std::weak_ptr<MainViewerView> self = engine::SharedFrom(this);
  window_->Schedule()
      .Execute([self, shown] {
        auto view = self.lock();
        if (engine::IsAlive(view) && view->showCounter_ == shown && view->window_) {
          view->window_->AddToClassList(Classes::WindowShown);
        }
      })
      ->StartingIn(1);
}

void MainViewerView::HideScreenView() {
  fullView_ = false;
  ApplyChromeVisibility();
  HideMoreMenuAtOnce();
  CloseLayersPanelAtOnce();
  SetClass(more_.get(), Classes::Pressed, false);
  SetClass(handheldMore_.get(), Classes::ButtonPressed, false);
  SetClass(layers_.get(), Classes::ButtonPressed, false);
  if (Analytics()) Analytics()->SetViewerActive(false);
  Display(root_.get(), false);
  Display(window_.get(), false);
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
  window_ = r.Q(Names::Window);
  overlayMain_ = r.Q(Names::OverlayMain);
  overlayLeft_ = r.Q(Names::OverlayLeft);
  overlayRight_ = r.Q(Names::OverlayRight);
  if (overlayMain_) {
    overlayMain_->AddToClassList(Classes::OverlayMain);
    overlayMain_->SetPickingMode(PickingMode::Ignore);
  }
  if (overlayLeft_) overlayLeft_->SetPickingMode(PickingMode::Ignore);
  if (overlayRight_) overlayRight_->SetPickingMode(PickingMode::Ignore);
  back_ = r.Q<Button>(Names::Back);
  modelTitle_ = r.Q<Label>(Names::ModelTitle);
  search_ = r.Q<Button>(Names::Search);
  more_ = r.Q<Button>(Names::More);
  labels_ = r.Q<Button>(Names::Labels);
  labelsIcon_ = labels_ ? labels_->Q(Names::LabelsIcon) : nullptr;
  fullViewButton_ = r.Q<Button>(Names::FullView);
  titleBar_ = r.Q(Names::TitleBar);
  minimize_ = r.Q<Button>(Names::Minimize);
  maximize_ = r.Q<Button>(Names::Maximize);
  close_ = r.Q<Button>(Names::Close);
  searchPopup_ = r.Q(Names::SearchPopup);
  if (searchPopup_) searchPopup_->SetPickingMode(PickingMode::Position);
  searchField_ = r.Q<engine::ui::TextField>(Names::SearchField);
  searchHint_ = r.Q<Label>(Names::SearchHint);
  searchResults_ = r.Q(Names::SearchResults);
  pins_ = r.Q<Button>(Names::Pins);
  quiz_ = r.Q<Button>(Names::Quiz);
  resetCamera_ = r.Q<Button>(Names::ResetCamera);
  resetCamera2_ = r.Q<Button>(Names::ResetCamera2);
  colorCoding_ = r.Q<Button>(Names::ColorCoding);
  multiSelect_ = r.Q<Button>(Names::MultiSelect);
  pickTracker_ = r.Q<Button>(Names::PickTracker);
  isolate_ = r.Q<Button>(Names::Isolate);
  hideSelected_ = r.Q<Button>(Names::HideSelected);
  openSelected_ = r.Q<Button>(Names::OpenSelected);
  options_ = r.Q<Button>(Names::Options);
  layers_ = r.Q<Button>(Names::Layers);
  packA_ = r.Q<Button>(Names::PackA);
  packB_ = r.Q<Button>(Names::PackB);
  stepB_ = r.Q<Button>(Names::StepB);
  stepA_ = r.Q<Button>(Names::StepA);
  handheldResetCamera_ = r.Q<Button>(Names::HandheldResetCamera);
  handheldHideSelected_ = r.Q<Button>(Names::HandheldHideSelected);
  handheldMore_ = r.Q<Button>(Names::HandheldMore);
  handheldFullView_ = r.Q<Button>(Names::HandheldFullView);
  moreMenu_.Attach(r.Q(Names::MoreMenu));
  isolateRow_ = r.Q<Button>(Names::IsolateRow);
  refreshTools_ = r.Q<Button>(Names::RefreshTools);
  packARow_ = r.Q<Button>(Names::PackARow);
  packBRow_ = r.Q<Button>(Names::PackBRow);
  quizRow_ = r.Q<Button>(Names::QuizRow);
  tutorialRow_ = r.Q<Button>(Names::TutorialRow);
  stepBack_ = r.Q<Button>(Names::StepBack);
  themeLight_ = r.Q<Button>(Names::ThemeLight);
  themeDark_ = r.Q<Button>(Names::ThemeDark);
  isolateRowCheck_ = r.Q("isolate-check");
  refreshToolsCheck_ = r.Q("refresh-tools-check");
  packARowCheck_ = r.Q("pack-a-check");
  packBRowCheck_ = r.Q("pack-b-check");
  infoTitle_ = r.Q<Label>(Names::InfoTitle);
  infoPanel_ = r.Q(Names::InfoPanel);
  infoHandle_ = r.Q(Names::InfoHandle);
  if (infoHandle_) infoHandle_->SetPickingMode(PickingMode::Ignore);
  infoId_ = r.Q<Label>(Names::InfoId);
  infoDescription_ = r.Q<Label>(Names::InfoDescription);
  infoScroll_ = r.Q<engine::ui::ScrollView>(Names::InfoScroll);
  infoCollapse_ = r.Q<Button>(Names::InfoCollapse);
  sideColumn_ = r.Q(Names::SideColumn);
  layersPanel_.Attach(r.Q(Names::LayersPanel));
  layerRows_.Lookup(r);
  messageBar_ = r.Q(Names::MessageBar);
  messageLabel_ = r.Q<Label>(Names::MessageLabel);
  downloadPanel_ = r.Q(Names::DownloadPanel);
  downloadLabel_ = r.Q<Label>(Names::DownloadLabel);
  downloadPercent_ = r.Q<Label>(Names::DownloadPercent);
  downloadFill_ = r.Q(Names::DownloadFill);
  busyPanel_ = r.Q(Names::BusyPanel);
  busySpinner_ = r.Q(Names::BusySpinner);
  busyLabel_ = r.Q<Label>(Names::BusyLabel);
  gestureOverlay_ = r.Q(Names::GestureOverlay);
  if (gestureOverlay_) gestureOverlay_->SetPickingMode(PickingMode::Ignore);
  gestureCounter_ = r.Q<Label>(Names::GestureCounter);
  gestureTitle_ = r.Q<Label>(Names::GestureTitle);
  gestureText_ = r.Q<Label>(Names::GestureText);
  gestureStep_ = r.Q(Names::GestureStep);
  gestureFill_ = r.Q(Names::GestureFill);
  gesturePercent_ = r.Q<Label>(Names::GesturePercent);
  gestureClose_ = r.Q<Button>(Names::GestureClose);
  gestureDone_ = r.Q<Button>(Names::GestureDone);
  if (gestureClose_) gestureClose_->SetPickingMode(PickingMode::Position);
  if (gestureDone_) gestureDone_->SetPickingMode(PickingMode::Position);
  bottomPanel_ = r.Q(Names::BottomPanel);
  bottomContent_ = r.Q(Names::BottomContent);
  bottomCompanion_ = r.Q(Names::BottomCompanion);
  regionSteps_ = r.Q(Names::RegionSteps);
  regionCompanion_ = r.Q(Names::RegionCompanion);
  worldLabelElement_ = r.Q(Names::WorldLabelElement);
  worldLabel_.AttachElement(worldLabelElement_);

  HideMoreMenuAtOnce();
  CloseLayersPanelAtOnce();
  ResetPopupButtons();
  BindSectionBar();

  if (titleBar_) {
    titleBar_->SetPickingMode(PickingMode::Position);
    for (const auto& button : {minimize_, maximize_, close_}) {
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
  for (const auto& button : {minimize_, maximize_, close_}) {
    if (button) button->BringToFront();
  }
  if (titleBar_) titleBar_->BringToFront();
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
  BindClick(back_, [this] { OnBackButton(); });
  BindClick(search_, [this] { OnSearchButton(); });
  if (searchField_) {
    searchFieldCallback_ = searchField_->RegisterValueChangedCallback(
        [this](engine::ui::ChangeEvent<std::string>& event) { OnSearchFieldChanged(event.NewValue()); });
  }
  BindClick(more_, [this] { OnMoreButton(); });
  BindClick(handheldMore_, [this] { OnMoreButton(); });
  BindClick(labels_, [this] { OnLabelsButton(); });
  BindClick(fullViewButton_, [this] { OnFullViewButton(); });
  BindClick(handheldFullView_, [this] { OnFullViewButton(); });
  BindEvent(minimize_, MinimizeClicked);
  BindEvent(maximize_, MaximizeClicked);
  BindEvent(close_, CloseClicked);

  const std::string quizName = quizRow_ ? quizRow_->Name() : std::string(Names::QuizRow);
  const std::string resetName = resetCamera2_ ? resetCamera2_->Name() : std::string(Names::ResetCamera2);
  BindEvent(pins_, PinsClicked);
  BindEvent(quiz_, QuizClicked, quizName);
  BindEvent(quizRow_, QuizClicked, quizName);
  BindEvent(resetCamera_, ResetCameraClicked, resetName);
  BindEvent(resetCamera2_, ResetCameraClicked, resetName);
  BindEvent(handheldResetCamera_, ResetCameraClicked, resetName);
  BindEvent(colorCoding_, ColorCodingClicked);
  BindEvent(multiSelect_, MultiSelectClicked);
  BindEvent(pickTracker_, PickTrackerModeClicked);
  BindEvent(isolate_, IsolateClicked);
  BindEvent(isolateRow_, IsolateClicked);
  BindEvent(hideSelected_, HideSelectedClicked);
  BindEvent(handheldHideSelected_, HideSelectedClicked);
  BindEvent(openSelected_, OpenSelectedClicked);
  BindEvent(options_, OptionsClicked);
  BindEvent(stepB_, RegionStepBClicked);
  BindEvent(stepA_, RegionStepAClicked);
  BindEvent(packA_, DownloadPackAClicked);
  BindEvent(packARow_, DownloadPackAClicked);
  BindEvent(packB_, DownloadPackBClicked);
  BindEvent(packBRow_, DownloadPackBClicked);
  BindEvent(refreshTools_, RefreshToolsClicked);
  BindClick(layers_, [this] { OnLayersButton(); });
  BindClick(tutorialRow_, [this] { OnTutorialButton(); });
  BindClick(stepBack_, [this] { OnStepBackButton(); });
  BindClick(themeLight_, [this] { OnThemeButton(3); });
  BindClick(themeDark_, [this] { OnThemeButton(2); });
  BindClick(infoCollapse_, [this] { OnInfoToggle(); });
  BindEvent(gestureClose_, TutorialCloseClicked);
  BindEvent(gestureDone_, TutorialDoneClicked);
  BindClick(layerRows_.AllRow(), [this] { OnAllLayersClicked(); });
  for (auto layer : AnatomyLayers::All()) {
    BindClick(layerRows_.Row(layer), [this, layer] { OnLayerClicked(layer); });
  }

  if (infoPanel_) {
    infoPanel_->RegisterCallback(this, &MainViewerView::OnSheetPointerDown);
    infoPanel_->RegisterCallback(this, &MainViewerView::OnSheetPointerMove);
    infoPanel_->RegisterCallback(this, &MainViewerView::OnSheetPointerUp);
    infoPanel_->RegisterCallback(this, &MainViewerView::OnSheetCaptureOut);
  }
  if (bottomPanel_) {
    bottomPanel_->RegisterCallback(this, &MainViewerView::OnBottomPointerDown);
    bottomPanel_->RegisterCallback(this, &MainViewerView::OnBottomPointerMove);
    bottomPanel_->RegisterCallback(this, &MainViewerView::OnBottomPointerUp);
  }
  root_->RegisterCallback(this, &MainViewerView::OnRootPointerDown, TrickleDown::TrickleDown);
  rootPointerBound_ = true;
}

void MainViewerView::UnbindCallbacks() {
  for (auto& binding : bindings_) binding.button->Clicked().Remove(binding.token);
  bindings_.clear();
  if (searchField_ && searchFieldCallback_) searchField_->UnregisterValueChangedCallback(searchFieldCallback_);
  searchFieldCallback_ = {};
  if (infoPanel_) {
    infoPanel_->UnregisterCallback(this, &MainViewerView::OnSheetPointerDown);
    infoPanel_->UnregisterCallback(this, &MainViewerView::OnSheetPointerMove);
    infoPanel_->UnregisterCallback(this, &MainViewerView::OnSheetPointerUp);
    infoPanel_->UnregisterCallback(this, &MainViewerView::OnSheetCaptureOut);
  }
  if (bottomPanel_) {
    bottomPanel_->UnregisterCallback(this, &MainViewerView::OnBottomPointerDown);
    bottomPanel_->UnregisterCallback(this, &MainViewerView::OnBottomPointerMove);
    bottomPanel_->UnregisterCallback(this, &MainViewerView::OnBottomPointerUp);
  }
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
  apply(searchHint_.get(), kSearchHintKey, false);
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
  line += "; root " + DiagnosticOf(root_.get()) + "; window " + DiagnosticOf(window_.get()) + "; side column " +
          DiagnosticOf(sideColumn_.get()) + "; bottom panel " + DiagnosticOf(bottomPanel_.get()) + "; back " +
          DiagnosticOf(back_.get()) + "; search " + DiagnosticOf(search_.get()) + "; more " + DiagnosticOf(more_.get());
  Logger()->Info(line);
}

// ---- handlers ----------------------------------------------------------------

void MainViewerView::OnBackButton() {
  Report(back_);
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
  Report(search_);
  if (IsSearchOpen()) {
    ClosePopups();
    return;
  }
  SearchOpened.Invoke();
}

void MainViewerView::OnSearchFieldChanged(const std::string& value) {
  Display(searchHint_.get(), value.empty());
  std::string trimmed = engine::text::Trim(value);
  Display(searchResults_.get(), !trimmed.empty());
  SearchQueryChanged.Invoke(trimmed);
}

void MainViewerView::OnMoreButton() {
  Report(more_);
  if (!moreMenu_.Exists()) return;
  if (IsSearchOpen()) ClosePopups();
  if (moreMenu_.IsDisplayed()) {
    CloseMoreMenuWithTransition();
    return;
  }
  CloseLayersPanelAtOnce();
  SetLayersButtonActive(false);
  SetClass(layers_.get(), Classes::ButtonPressed, false);
  OpenMoreMenu();
}

void MainViewerView::OnLabelsButton() {
  Report(labels_);
  labelsOn_ = !labelsOn_;
  RefreshLabelsButton();
  RefreshWorldLabel();
}

void MainViewerView::OnFullViewButton() {
  Report(fullViewButton_);
  SetFullView(!fullView_);
}

void MainViewerView::OnLayersButton() {
  Report(layers_);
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
  Report(stepBack_);
  HideMoreMenuAtOnce();
  ResetPopupButtons();
  StepBackClicked.Invoke();
}

void MainViewerView::OnTutorialButton() {
  Report(tutorialRow_);
  HideMoreMenuAtOnce();
  ResetPopupButtons();
  TutorialStartClicked.Invoke();
}

void MainViewerView::OnThemeButton(int theme) {
  Report(theme == 2 ? themeDark_ : themeLight_);
  MarkThemeButtons(theme);
  if (Theme()) Theme()->SetThemeByUser(theme);
}

void MainViewerView::OnInfoToggle() {
  Report(infoCollapse_);
  if (!infoPanel_) return;
  SetSheetCollapsed(!infoPanel_->ClassListContains(Classes::InfoCollapsed));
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
  if (target && layers_ && layers_->Contains(target)) return;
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
  Display(back_.get(), normal && !handheld);
  for (auto* element : {static_cast<Element*>(search_.get()), static_cast<Element*>(more_.get()), sideColumn_.get(),
                        bottomPanel_.get()}) {
    Display(element, normal);
  }
  if (root_) {
    for (const auto& extra : root_->Query(std::string_view{}, Names::BottomExtraClass)) Display(extra.get(), normal);
  }
  Display(labels_.get(), fullView_ && !overlayMode_);
  Display(fullViewButton_.get(), !overlayMode_);
  SetClass(fullViewButton_.get(), Classes::Pressed, fullView_);
  if (handheldFullView_) {
    Display(handheldFullView_.get(), handheld && !overlayMode_);
    SetClass(handheldFullView_.get(), Classes::Active, fullView_);
  }
  const bool portraitOrSquare = !ScreenShape::IsLandscape();
  Display(bottomCompanion_.get(), normal && portraitOrSquare && !handheld);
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
    SetClass(more_.get(), Classes::Pressed, false);
    SetClass(layers_.get(), Classes::ButtonPressed, false);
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
    ++*messageId_;
    ++*searchFocusId_;
    ClosePopups();
    HideMoreMenuAtOnce();
    CloseLayersPanelAtOnce();
    SetClass(more_.get(), Classes::Pressed, false);
    SetClass(layers_.get(), Classes::ButtonPressed, false);
    SidePanelToggled.Invoke(false);
  }
  overlayMode_ = on;
  ApplyChromeVisibility();
}

MainViewerView::Ptr<engine::ui::Button> MainViewerView::FindOrCreateIconButton(std::string_view name,
                                                                                std::string_view iconClass,
                                                                                Element* parent) {
  if (!root_) return nullptr;
  auto button = root_->Q<Button>(name);
  if (!button) {
    button = std::make_shared<Button>();
    button->SetName(std::string(name));
    button->AddToClassList(Classes::IconButton);
    auto icon = std::make_shared<Element>();
    icon->SetPickingMode(PickingMode::Ignore);
    icon->AddToClassList(iconClass);
    button->Add(icon);
    (parent ? parent : root_.get())->Add(button);
  }
  return button;
}

void MainViewerView::MoveIntoRow(const Ptr<Element>& element, const Ptr<Element>& row, bool accent) {
  if (!element || !row) return;
  if (element->Parent() != row.get()) row->Add(element);
  element->RemoveFromClassList(Classes::Floating);
  element->AddToClassList(Classes::ToolbarItem);
  element->EnableInClassList(Classes::Accent, accent);
  element->SetPickingMode(PickingMode::Position);
  Display(element.get(), true);
  element->BringToFront();
}

void MainViewerView::ApplyHandheldLayout() {
  if (!IsHandheld() || !root_) return;
  root_->AddToClassList(Classes::Handheld);
  auto hide = [](Element* element) {
    if (!element) return;
    Display(element, false);
    element->SetPickingMode(PickingMode::Ignore);
  };
  for (auto* element : {titleBar_.get(), searchPopup_.get(), moreMenu_.Element().get(),
                        static_cast<Element*>(pins_.get()), static_cast<Element*>(quiz_.get()),
                        static_cast<Element*>(resetCamera_.get()), static_cast<Element*>(resetCamera2_.get()),
                        static_cast<Element*>(openSelected_.get()), static_cast<Element*>(hideSelected_.get()),
                        static_cast<Element*>(options_.get()), static_cast<Element*>(stepB_.get()),
                        static_cast<Element*>(stepA_.get()), regionSteps_.get(), regionCompanion_.get()}) {
    hide(element);
  }
  for (const auto& extra : root_->Query(std::string_view{}, Names::BottomExtraClass)) hide(extra.get());
  if (pins_ && pins_->Parent()) hide(pins_->Parent());
  if (options_ && options_->Parent()) hide(options_->Parent());
  if (auto menu = moreMenu_.Element()) menu->AddToClassList(Classes::MoreMenuHandheld);
  SetClass(more_.get(), Classes::Pressed, false);
  SetClass(handheldMore_.get(), Classes::ButtonPressed, false);
  if (bottomPanel_) {
    bottomPanel_->AddToClassList(Classes::BottomCompact);
    bottomPanel_->Style().height = StyleKeyword::Null;
    bottomPanel_->Style().minHeight = StyleKeyword::Null;
  }

  Element* host = bottomContent_ ? bottomContent_.get() : root_.get();
  auto toolbarHost = root_->Q(Names::HandheldToolbarHost);
  if (!toolbarHost) {
    toolbarHost = std::make_shared<Element>(std::string(Names::HandheldToolbarHost));
    toolbarHost->AddToClassList(Classes::ToolbarHost);
    host->Add(toolbarHost);
  }
  auto toolbarRow = toolbarHost->Q(Names::HandheldToolbarRow);
  if (!toolbarRow) {
    toolbarRow = std::make_shared<Element>(std::string(Names::HandheldToolbarRow));
    toolbarRow->AddToClassList(Classes::ToolbarRow);
    toolbarHost->Add(toolbarRow);
  }
  auto spare = toolbarHost->Q(Names::HandheldToolbarSpare);
  if (!spare) {
    spare = std::make_shared<Element>(std::string(Names::HandheldToolbarSpare));
    toolbarHost->Add(spare);
  }
  Display(toolbarHost.get(), true);
  Display(toolbarRow.get(), true);
  Display(spare.get(), false);

  const bool creating = !handheldResetCamera_ || !handheldHideSelected_ || !handheldMore_;
  handheldResetCamera_ = FindOrCreateIconButton(Names::HandheldResetCamera, "mv-icon--reset", toolbarRow.get());
  handheldHideSelected_ = FindOrCreateIconButton(Names::HandheldHideSelected, "mv-icon--hide", toolbarRow.get());
  handheldMore_ = FindOrCreateIconButton(Names::HandheldMore, "mv-icon--more", toolbarRow.get());
  handheldFullView_ = FindOrCreateIconButton(Names::HandheldFullView, "mv-icon--full-view", root_.get());
  if (!labels_) labels_ = FindOrCreateIconButton(Names::Labels, "mv-icon--labels", root_.get());
  labelsIcon_ = labels_ ? labels_->Q(std::string_view{}, Classes::Icon) : nullptr;
  if (!labelsIcon_ && labels_) labelsIcon_ = labels_->Q(Names::LabelsIcon);

  auto floatToRoot = [&](const Ptr<Element>& element, std::string_view floatingClass, bool shown) {
    if (!element) return;
    if (element->Parent() != root_.get()) root_->Add(element);
    element->AddToClassList(Classes::IconButton);
    element->AddToClassList(floatingClass);
    element->SetPickingMode(PickingMode::Position);
    Display(element.get(), shown);
    element->BringToFront();
  };
  floatToRoot(layers_, Classes::FloatingLayers, !overlayMode_);
  floatToRoot(handheldFullView_, Classes::Floating, !overlayMode_);
  if (fullView_) {
    if (labels_) {
      if (labels_->Parent() != root_.get()) root_->Add(labels_);
      labels_->AddToClassList(Classes::LabelsHandheld);
      labels_->SetPickingMode(PickingMode::Position);
      Display(labels_.get(), true);
      labels_->BringToFront();
    }
  } else {
    const std::vector<Ptr<Element>> order = {pickTracker_, multiSelect_, colorCoding_, handheldResetCamera_,
                                             bottomCompanion_, handheldMore_, handheldHideSelected_};
    for (std::size_t i = 0; i < order.size(); ++i) MoveIntoRow(order[i], toolbarRow, i + 1 == order.size());
  }
  toolbarHost->BringToFront();
  if (creating && IsActiveAndEnabled() && !bindings_.empty()) {
    const std::string resetName = resetCamera2_ ? resetCamera2_->Name() : std::string(Names::ResetCamera2);
    BindEvent(handheldResetCamera_, ResetCameraClicked, resetName);
    BindEvent(handheldHideSelected_, HideSelectedClicked);
    BindClick(handheldMore_, [this] { OnMoreButton(); });
  }
}

void MainViewerView::RefreshInfoPanelVisibility() {
  if (!infoPanel_) return;
  const bool shown = infoPanel_->ClassListContains(Classes::InfoOpen) && !fullView_ && !overlayMode_ &&
                     !layersPanelOpen_;
  Display(infoPanel_.get(), shown);
}

void MainViewerView::RefreshWorldLabel() {
  const bool show = infoPanelOpen_ && fullView_ && labelsOn_ && !overlayMode_ && engine::IsAlive(worldLabel_.Target());
  worldLabel_.SetVisible(show);
  if (show) worldLabel_.Update(camera_.get());
}

void MainViewerView::RefreshLabelsButton() {
  if (!labels_) return;
  const bool handheld = IsHandheld();
  labels_->EnableInClassList(Classes::Pressed, labelsOn_ && !handheld);
  labels_->EnableInClassList(Classes::Active, labelsOn_ && handheld);
  labels_->EnableInClassList(Classes::LabelsOff, !labelsOn_);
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
  if (infoTitle_) infoTitle_->SetText(name);
  if (infoId_) {
    Display(infoId_.get(), true);
    infoId_->SetText(identifier);
  }
  if (infoDescription_) infoDescription_->SetText(description);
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
  if (!infoScroll_) return;
  infoScroll_->SetScrollOffset(Vector2(0, 0));
  std::weak_ptr<engine::ui::ScrollView> scroll = infoScroll_;
  infoScroll_->Schedule().Execute([scroll] {
    if (auto alive = scroll.lock()) alive->SetScrollOffset(Vector2(0, 0));
  });
}

void MainViewerView::OpenInfoPanel() {
  infoPanelOpen_ = true;
  SetClass(infoPanel_.get(), Classes::InfoOpen, true);
  RefreshInfoPanelVisibility();
  RefreshWorldLabel();
  MarkLayoutChanged();
}

void MainViewerView::SetInfoPanelOpen(bool open) {
  infoPanelOpen_ = open;
  SetClass(infoPanel_.get(), Classes::InfoOpen, open);
  if (!open) worldLabel_.ClearTarget();
  RefreshInfoPanelVisibility();
  RefreshWorldLabel();
  MarkLayoutChanged();
}

void MainViewerView::CloseInfoPanel() {
  infoPanelOpen_ = false;
  worldLabel_.ClearTarget();
  SetClass(infoPanel_.get(), Classes::InfoOpen, false);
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
  if (infoTitle_) infoTitle_->SetText(LocalizedOr(kNoSelectionTitleKey, kNoSelectionTitle));
  if (infoId_) {
    infoId_->SetText("");
    Display(infoId_.get(), false);
  }
  if (infoDescription_) {
    infoDescription_->SetText(IsHandheld() ? LocalizedOr(kNoSelectionHintHandheldKey, kNoSelectionHintHandheld)
                                           : LocalizedOr(kNoSelectionHintKey, kNoSelectionHint));
  }
  if (infoPanel_) {
    infoPanel_->RemoveFromClassList(Classes::InfoCollapsed);
    infoPanel_->Style().height = StyleKeyword::Null;
  }
  OpenInfoPanel();
  ScrollDescriptionToTop();
}

float MainViewerView::CollapsedSheetHeight() const {
  if (ScreenShape::IsLandscape()) return kCollapsedLandscape;
  return ScreenShape::IsNearSquare() ? kCollapsedNearSquare : kCollapsedPortrait;
}

float MainViewerView::ExpandedSheetHeight() const {
  if (ScreenShape::IsLandscape()) return kExpandedLandscape;
  return ScreenShape::IsNearSquare() ? kExpandedNearSquare : kExpandedPortrait;
}

float MainViewerView::SheetHeightCap() const {
  const bool landscape = ScreenShape::IsLandscape();
  const float screenHeight = static_cast<float>(engine::Screen::Height());
  float cap = std::min(landscape ? kSheetCapLandscape : kSheetCapOther,
                       (landscape ? kSheetShareLandscape : kSheetShareOther) * screenHeight);
  return std::max(cap, CollapsedSheetHeight());
}

void MainViewerView::SetSheetCollapsed(bool collapsed) {
  if (!infoPanel_) return;
  infoPanel_->EnableInClassList(Classes::InfoCollapsed, collapsed);
  if (collapsed) {
    infoPanel_->Style().height = CollapsedSheetHeight();
  } else {
    infoPanel_->Style().height = StyleKeyword::Null;
  }
  MarkLayoutChanged();
}

void MainViewerView::OnSheetPointerDown(engine::ui::PointerDownEvent& event) {
  if (!infoPanel_ || !infoHandle_) return;
  auto* target = event.Target();
  if (infoCollapse_ && target && infoCollapse_->Contains(target)) return;
  const auto bound = infoPanel_->WorldBound();
  const Vector2 p = event.Position();
  const bool onHandle = target && infoHandle_->Contains(target);
  const bool inGrabStrip = p.x >= bound.x && p.x < bound.x + bound.width && p.y >= bound.y && p.y < bound.y + kGrabStrip;
  if (!onHandle && !inGrabStrip) return;
  sheetDragPointer_ = event.PointerId();
  sheetDragStartY_ = p.y;
  float height = infoPanel_->ResolvedHeight();
  if (!Finite(height) || height <= 0) {
    height = infoPanel_->ClassListContains(Classes::InfoCollapsed) ? CollapsedSheetHeight() : ExpandedSheetHeight();
  }
  sheetDragStartHeight_ = height;
  sheetDragging_ = true;
  sheetDragMoved_ = false;
  if (infoPanel_->GetPanel()) infoPanel_->CapturePointer(sheetDragPointer_);
}

void MainViewerView::OnSheetPointerMove(engine::ui::PointerMoveEvent& event) {
  if (!sheetDragging_ || event.PointerId() != sheetDragPointer_ || !infoPanel_) return;
  const float moved = event.Position().y - sheetDragStartY_;
  if (!sheetDragMoved_ && std::abs(moved) < kDragThreshold) return;
  sheetDragMoved_ = true;
  const float collapsed = CollapsedSheetHeight();
  const float height = std::clamp(sheetDragStartHeight_ - moved, collapsed, SheetHeightCap());
  infoPanel_->Style().height = Length::Pixels(height);
  infoPanel_->EnableInClassList(Classes::InfoCollapsed, height <= collapsed + 1);
  MarkLayoutChanged();
  event.StopPropagation();
}

void MainViewerView::OnSheetPointerUp(engine::ui::PointerUpEvent& event) {
  if (!sheetDragging_ || event.PointerId() != sheetDragPointer_) return;
  const bool moved = sheetDragMoved_;
  sheetDragging_ = false;
  if (infoPanel_ && infoPanel_->HasPointerCapture(sheetDragPointer_)) infoPanel_->ReleasePointer(sheetDragPointer_);
  sheetDragPointer_ = -1;
  if (moved) event.StopPropagation();
}

void MainViewerView::OnSheetCaptureOut(engine::ui::PointerCaptureOutEvent&) {
  sheetDragging_ = false;
  sheetDragPointer_ = -1;
}

void MainViewerView::OnBottomPointerDown(engine::ui::PointerDownEvent& event) {
  if (!bottomPanel_) return;
  const auto bound = bottomPanel_->WorldBound();
  const Vector2 p = event.Position();
  if (!(p.x >= bound.x && p.x < bound.x + bound.width && p.y >= bound.y && p.y < bound.y + bound.height)) return;
  bottomDragStartY_ = p.y;
  bottomDragPointer_ = event.PointerId();
  bottomDragPressed_ = true;
  bottomDragMoved_ = false;
}

void MainViewerView::OnBottomPointerMove(engine::ui::PointerMoveEvent& event) {
  if (!bottomDragPressed_ || event.PointerId() != bottomDragPointer_ || !bottomPanel_) return;
  const float moved = event.Position().y - bottomDragStartY_;
  if (!bottomDragMoved_) {
    if (std::abs(moved) < kDragThreshold) return;
    bottomDragMoved_ = true;
    if (bottomPanel_->GetPanel()) bottomPanel_->CapturePointer(bottomDragPointer_);
  }
  const bool collapse = !bottomCollapsed_ && moved > kBottomCollapseDistance;
  const bool expand = bottomCollapsed_ && moved < -kBottomCollapseDistance;
  if (!collapse && !expand) return;
  CollapseBottomPanel(collapse);
  if (bottomPanel_->HasPointerCapture(bottomDragPointer_)) bottomPanel_->ReleasePointer(bottomDragPointer_);
  bottomDragPressed_ = false;
  bottomDragPointer_ = -1;
  event.StopPropagation();
}

void MainViewerView::OnBottomPointerUp(engine::ui::PointerUpEvent& event) {
  if (event.PointerId() != bottomDragPointer_) return;
  if (bottomPanel_ && bottomPanel_->HasPointerCapture(bottomDragPointer_)) bottomPanel_->ReleasePointer(bottomDragPointer_);
  bottomDragPressed_ = false;
  bottomDragPointer_ = -1;
}

void MainViewerView::CollapseBottomPanel(bool collapse) {
  bottomCollapsed_ = collapse;
  Display(bottomContent_.get(), !collapse);
  SetClass(bottomPanel_.get(), Classes::BottomCollapsed, collapse);
  SetClass(bottomCompanion_.get(), Classes::BottomCollapsedCompanion, collapse);
  SetClass(infoPanel_.get(), Classes::InfoLifted, collapse);
  MarkLayoutChanged();
}

// ---- camera viewport -----------------------------------------------------------

float MainViewerView::GetBottomPanelTop() {
  const float screenWidth = static_cast<float>(engine::Screen::Width());
  const float screenHeight = static_cast<float>(engine::Screen::Height());
  if (ScreenShape::IsLandscape() || fullView_ || overlayMode_ || !IsActiveAndEnabled() || !root_) return 0;
  if (!IsResolvedDisplayed(root_.get()) || (window_ && !IsResolvedDisplayed(window_.get()))) return 0;
  if (!bottomPanel_ || !IsResolvedDisplayed(bottomPanel_.get())) return 0;
  const auto rootBound = root_->WorldBound();
  const auto bound = bottomPanel_->WorldBound();
  float y = screenHeight;
  if (rootBound.height > 0 && rootBound.width > 0 && Finite(bound.y)) {
    y = screenHeight * (bound.y - rootBound.y) / rootBound.height;
  }
  (void)screenWidth;
  float cover = std::max(0.0f, screenHeight - y);
  if (!(bound.width > 0 && bound.height > 0)) {
    const float resolved = bottomPanel_->ResolvedHeight();
    if (Finite(resolved)) cover = resolved;
  }
  return std::min(std::max(0.0f, cover - kGrabStrip), kBottomShare * screenHeight);
}

float MainViewerView::GetSideColumnRight() {
  const float screenWidth = static_cast<float>(engine::Screen::Width());
  // The side column covers the left of the view in normal landscape use.
  if (!ScreenShape::IsLandscape() || fullView_ || overlayMode_ || !IsActiveAndEnabled() || !root_) return 0;
  if (root_->GetPanel() && sideColumn_) {
    const auto rootBound = root_->WorldBound();
    const auto column = sideColumn_->WorldBound();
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
  SetClass(themeLight_.get(), Classes::ThemeSelected, theme == 3);
  SetClass(themeDark_.get(), Classes::ThemeSelected, theme == 2);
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

bool MainViewerView::IsSearchOpen() const { return IsResolvedDisplayed(searchPopup_.get()); }

void MainViewerView::ResetPopupButtons() {
  SetClass(more_.get(), Classes::Pressed, false);
  SetClass(handheldMore_.get(), Classes::ButtonPressed, false);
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
  SetClass(more_.get(), Classes::Pressed, true);
  SetClass(handheldMore_.get(), Classes::ButtonPressed, true);
}

void MainViewerView::OpenMoreMenuAtOnce() {
  if (!moreMenu_.Exists()) return;
  moreMenu_.Open(engine::Time::FrameCount(), false);
  SetClass(more_.get(), Classes::Pressed, true);
  SetClass(handheldMore_.get(), Classes::ButtonPressed, true);
}

void MainViewerView::SetLayersPanelOpenFlag(bool open) {
  if (layersPanelOpen_ == open) return;
  layersPanelOpen_ = open;
  RefreshInfoPanelVisibility();
  MarkLayoutChanged();
}

void MainViewerView::SetLayersButtonActive(bool active) { SetClass(layers_.get(), Classes::Active, active); }

void MainViewerView::OpenLayersPanel(bool animate) {
  HideMoreMenuAtOnce();
  layersPanel_.Open(engine::Time::FrameCount(), animate);
  SetLayersPanelOpenFlag(true);
  SetClass(layers_.get(), Classes::ButtonPressed, true);
}

void MainViewerView::CloseLayersPanelWithTransition() {
  SetClass(layers_.get(), Classes::ButtonPressed, false);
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
  if (!searchPopup_) return;
  HideMoreMenuAtOnce();
  CloseLayersPanelAtOnce();
  SetClass(search_.get(), Classes::Pressed, true);
  SetClass(layers_.get(), Classes::ButtonPressed, false);
  Display(searchPopup_.get(), true);
  if (searchResults_) {
    searchResults_->Clear();
    Display(searchResults_.get(), false);
  }
  if (searchField_) {
    searchField_->SetValueWithoutNotify("");
    const int id = ++*searchFocusId_;
    std::weak_ptr<engine::ui::TextField> field = searchField_;
    std::weak_ptr<int> counter = searchFocusId_;
    searchField_->Schedule().Execute([field, counter, id] {
      auto alive = field.lock();
      auto current = counter.lock();
      if (alive && current && *current == id) alive->Focus();
    });
  }
  Display(searchHint_.get(), true);
}

void MainViewerView::ClosePopups() {
  SetClass(search_.get(), Classes::Pressed, false);
  Display(searchPopup_.get(), false);
  if (searchField_) searchField_->SetValueWithoutNotify("");
  if (searchResults_) {
    searchResults_->Clear();
    Display(searchResults_.get(), false);
  }
  Display(searchHint_.get(), true);
}

void MainViewerView::ShowSearchResults(const std::vector<SearchResultRow>& rows) {
  if (!searchResults_) return;
  searchResults_->Clear();
  std::string previousGroup;
  std::weak_ptr<MainViewerView> self = engine::SharedFrom(this);
  for (const auto& row : rows) {
    if (row.GroupTitle != previousGroup) {
      auto header = std::make_shared<engine::ui::Label>(row.GroupTitle);
      header->AddToClassList(Classes::SearchHeader);
      searchResults_->Add(header);
      previousGroup = row.GroupTitle;
    }
    auto button = std::make_shared<Button>();
    button->SetName(row.Key);
    button->SetEnableRichText(true);
    button->SetText(row.Label);
    button->AddToClassList(Classes::SearchRow);
    std::string key = row.Key;
    button->Clicked().Add([self, key] {
      auto view = self.lock();
      if (!engine::IsAlive(view)) return;
      view->Report(std::string(kSearchRowAnalyticsPrefix) + key);
      view->SearchResultChosen.Invoke(key);
    });
    searchResults_->Add(button);
  }
  Display(searchResults_.get(), !rows.empty());
}

// ---- indicators and tools ------------------------------------------------------

void MainViewerView::SetDownloadActive(bool active) {
  Display(downloadPanel_.get(), true);
  SetClass(downloadPanel_.get(), Classes::DownloadActive, active);
  Display(downloadLabel_.get(), active);
  Display(downloadPercent_.get(), active);
  if (!active) SetDownloadProgress(0, "");
}

void MainViewerView::SetDownloadProgress(float fraction, std::string_view text) {
  if (downloadLabel_) downloadLabel_->SetText(std::string(text));
  const float percent = std::clamp(std::isfinite(fraction) ? fraction : 0.0f, 0.0f, 1.0f) * 100.0f;
  if (downloadFill_) downloadFill_->Style().width = Length::Percent(percent);
  if (downloadPercent_) downloadPercent_->SetText(PercentText(percent / 100.0f) + " %");
}

void MainViewerView::SetDownloadPanelVisible(bool visible) {
  Display(downloadPanel_.get(), visible);
  SetClass(downloadPanel_.get(), Classes::DownloadActive, false);
  Display(downloadLabel_.get(), false);
  Display(downloadPercent_.get(), false);
}

void MainViewerView::SetBusy(bool busy, std::string_view text) {
  busy_ = busy;
  if (busyLabel_ && !engine::text::IsBlank(text)) busyLabel_->SetText(std::string(text));
  Display(busyPanel_.get(), busy);
  if (busy && busyPanel_) busyPanel_->BringToFront();
}

void MainViewerView::SetModelTitle(std::string_view text) {
  if (modelTitle_) modelTitle_->SetText(CapitalizeFirst(text));
}

void MainViewerView::SetRegionStepButtonsEnabled(bool stepB, bool stepA) {
  if (stepB_) stepB_->SetEnabled(stepB);
  if (stepA_) stepA_->SetEnabled(stepA);
}

void MainViewerView::SetRegionStepPanelVisible(bool visible) {
  if (IsHandheld()) {
    if (regionCompanion_) {
      Display(regionCompanion_.get(), false);
      regionCompanion_->SetPickingMode(PickingMode::Ignore);
    }
    SetClass(bottomPanel_.get(), Classes::NoSteps, true);
    ApplyHandheldLayout();
    return;
  }
  Display(regionSteps_.get(), visible);
  Display(regionCompanion_.get(), visible);
  SetClass(bottomPanel_.get(), Classes::NoSteps, !visible);
}

void MainViewerView::SetHandheldOptionsVisible(bool visible) { SetRegionStepPanelVisible(visible); }

void MainViewerView::SetLayerToggleStates(const PerLayer<bool>& enabled) { layerRows_.SetToggleStates(enabled); }

void MainViewerView::SetLayerTogglesEnabled(bool enabled) { layerRows_.SetTogglesEnabled(enabled); }

void MainViewerView::SetLayerCheckedStates(bool allLayers, const PerLayer<bool>& checked) {
  layerRows_.SetCheckedStates(allLayers, checked);
}

void MainViewerView::SetPinsActive(bool active) { SetClass(pins_.get(), Classes::Active, active); }
void MainViewerView::SetMultiSelectActive(bool active) { SetClass(multiSelect_.get(), Classes::Active, active); }

void MainViewerView::SetPickTrackerActive(bool active) {
  SetClass(pickTracker_.get(), Classes::Active, active);
  if (active) SetClass(pickTracker_.get(), Classes::Dimmed, false);
}

void MainViewerView::SetIsolateActive(bool active) {
  SetClass(isolate_.get(), Classes::Active, active);
  SetClass(isolateRow_.get(), Classes::Checked, active);
  SetClass(isolateRowCheck_.get(), Classes::Checked, active);
}

void MainViewerView::SetQuizActive(bool active) {
  SetClass(quiz_.get(), Classes::Active, active);
  if (active) SetClass(quiz_.get(), Classes::Dimmed, false);
}

void MainViewerView::SetOptionsActive(bool active) {
  SetClass(options_.get(), Classes::Active, active);
  if (active) SetClass(options_.get(), Classes::Dimmed, false);
}

void MainViewerView::SetPickTrackerAvailable(bool available) {
  SetClass(pickTracker_.get(), Classes::Dimmed, !available);
}
void MainViewerView::SetQuizAvailable(bool available) { SetClass(quiz_.get(), Classes::Dimmed, !available); }
void MainViewerView::SetOptionsAvailable(bool available) { SetClass(options_.get(), Classes::Dimmed, !available); }

void MainViewerView::SetSelectionToolsAvailable(bool available) {
  SetClass(resetCamera_.get(), Classes::Dimmed, !available);
  SetClass(resetCamera2_.get(), Classes::Dimmed, !available);
  SetClass(handheldResetCamera_.get(), Classes::Dimmed, !available);
}

void MainViewerView::SetHideSelectedEnabled(bool enabled) {
  if (hideSelected_) hideSelected_->SetEnabled(enabled);
}

void MainViewerView::SetOpenSelectedEnabled(bool enabled) {
  if (!openSelected_) return;
  openSelected_->SetEnabled(enabled);
  openSelected_->EnableInClassList(Classes::Dimmed, !enabled);
}

void MainViewerView::SetRefreshToolsChecked(bool checked) {
  SetClass(refreshTools_.get(), Classes::Checked, checked);
  SetClass(refreshToolsCheck_.get(), Classes::Checked, checked);
}

void MainViewerView::SetPackAChecked(bool checked) {
  SetClass(packARow_.get(), Classes::Checked, checked);
  SetClass(packARowCheck_.get(), Classes::Checked, checked);
}

void MainViewerView::SetPackBChecked(bool checked) {
  SetClass(packBRow_.get(), Classes::Checked, checked);
  SetClass(packBRowCheck_.get(), Classes::Checked, checked);
}

void MainViewerView::SetPackAActive(bool active) { SetClass(packA_.get(), Classes::Active, active); }
void MainViewerView::SetPackBActive(bool active) { SetClass(packB_.get(), Classes::Active, active); }
void MainViewerView::SetLayersButtonInactive() { SetLayersButtonActive(false); }

// ---- messages ------------------------------------------------------------------

void MainViewerView::ShowTimedMessage(std::string_view text, int milliseconds) {
  const int id = ++*messageId_;
  if (messageLabel_) messageLabel_->SetText(std::string(text));
  Display(messageBar_.get(), true);
  if (!messageBar_) return;
  std::weak_ptr<engine::ui::VisualElement> bar = messageBar_;
  std::weak_ptr<int> counter = messageId_;
  messageBar_->Schedule()
      .Execute([bar, counter, id] {
        auto alive = bar.lock();
        auto current = counter.lock();
        if (alive && current && *current == id) Display(alive.get(), false);
      })
      ->StartingIn(std::max(milliseconds, kShortestMessageMs));
}

void MainViewerView::ShowMessage(std::string_view text) {
  ++*messageId_;
  if (messageLabel_) messageLabel_->SetText(std::string(text));
  Display(messageBar_.get(), true);
}

void MainViewerView::HideMessage() {
  ++*messageId_;
  Display(messageBar_.get(), false);
}

// ---- gesture overlay -----------------------------------------------------------

std::string MainViewerView::PercentText(float fraction) {
  const double percent = std::clamp(static_cast<double>(std::isfinite(fraction) ? fraction : 0.0f), 0.0, 1.0) * 100.0;
  return std::to_string(static_cast<long>(std::nearbyint(percent)));
}

void MainViewerView::OpenGestureOverlay(std::string_view closeText) {
  ApplyOverlayMode(true);
  Display(gestureOverlay_.get(), true);
  if (gestureClose_) gestureClose_->SetText(std::string(closeText));
  Display(gestureDone_.get(), false);
  if (gestureOverlay_) gestureOverlay_->BringToFront();
}

void MainViewerView::ShowGestureStep(std::string_view counter, std::string_view title, std::string_view text) {
  if (gestureCounter_) gestureCounter_->SetText(std::string(counter));
  if (gestureTitle_) gestureTitle_->SetText(std::string(title));
  if (gestureText_) gestureText_->SetText(std::string(text));
  Display(gestureFill_.get(), true);
  Display(gesturePercent_.get(), true);
  Display(gestureStep_.get(), true);
  Display(gestureDone_.get(), false);
}

void MainViewerView::ShowGestureComplete(std::string_view title, std::string_view text, std::string_view doneText) {
  if (gestureCounter_) gestureCounter_->SetText("");
  if (gestureTitle_) gestureTitle_->SetText(std::string(title));
  if (gestureText_) gestureText_->SetText(std::string(text));
  if (gestureDone_) gestureDone_->SetText(std::string(doneText));
  Display(gestureStep_.get(), false);
  Display(gestureFill_.get(), false);
  Display(gesturePercent_.get(), false);
  Display(gestureDone_.get(), true);
  if (gestureDone_) gestureDone_->BringToFront();
}

void MainViewerView::SetGestureProgress(float fraction) {
  const float clamped = std::clamp(std::isfinite(fraction) ? fraction : 0.0f, 0.0f, 1.0f);
  if (gestureFill_) gestureFill_->Style().width = Length::Percent(clamped * 100.0f);
  if (gesturePercent_) gesturePercent_->SetText(PercentText(clamped) + " %");
}

void MainViewerView::CloseGestureOverlay() {
  Display(gestureOverlay_.get(), false);
  Display(gestureDone_.get(), false);
}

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
  if (ContainsPoint(moreMenu_.Element().get(), point) || ContainsPoint(more_.get(), point) ||
      ContainsPoint(handheldMore_.get(), point)) {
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

void MainViewerView::TurnSpinner() {
  if (!busy_ || !busySpinner_) return;
  const double angle = engine::Time::UnscaledSinceStart() * kSpinnerDegreesPerSecond;
  const double degrees = std::clamp(angle - 360.0 * std::floor(angle / 360.0), 0.0, 360.0);
  busySpinner_->Style().rotate = engine::ui::Rotate(static_cast<float>(degrees));
}

void MainViewerView::Update() {
  CloseMoreMenuOnTapOutside();
  CheckPendingLayersTap();
  if (worldLabel_.IsVisible()) worldLabel_.Update(camera_.get());
  TurnSpinner();
}

}  // namespace velmora
