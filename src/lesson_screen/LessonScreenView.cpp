/*
 * Connects the lesson screen's element tree to the rest of the program: it looks up elements by
 * name, turns clicks and drags into events, and writes titles, text, playback state and reading
 * progress back into the tree. SetUpElements must fill the element fields before RegisterCallbacks
 * attaches handlers, and OnDisable takes those handlers off again. SetItemText starts a new lesson
 * by splitting the text into sections and resetting the mode, scroll position and player bar.
 * Delayed work is tied to viewGeneration_, so a callback scheduled for an earlier lesson or mode
 * gives up when it finds the number changed. Reading progress goes out only while progressArmed_
 * is set, which keeps scroll jumps made by the code from counting as reading.
 */
#include "lesson_screen/LessonScreenView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Screen.h"
#include "engine/core/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/ElementScheduler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScheduledItem.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Scroller.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/VisualElement.h"
#include "lesson_screen/LessonKeyText.h"
#include "lesson_screen/LessonImageSource.h"
#include "lesson_screen/LessonNotes.h"
#include "lesson_screen/LessonPanelGeometry.h"
#include "lesson_screen/LessonTextBlocks.h"
#include "ui/layout/ScreenShape.h"
#include "ui/layout/SectionNavBar.h"
#include "ui/theme/ThemeController.h"

namespace velmora {

namespace text = engine::text;
using engine::ui::DisplayStyle;
using engine::ui::Label;
using engine::ui::Length;
using engine::ui::PickingMode;
using engine::ui::StyleKeyword;
using engine::ui::VisualElement;
using G = LessonPanelGeometry;

namespace {

// Each constant pairs a lookup key with the text LocalizeOr falls back to when no usable
// translation is found.
constexpr LessonKeyText kDefaultPlayerTitle{"lesson.player.title", "Narration"};
constexpr LessonKeyText kDisplayModeTip{"lesson.display.tooltip", "Text size"};
constexpr LessonKeyText kResumeTitle{"lesson.resume.title", "Continue where you left off?"};
constexpr LessonKeyText kResumeDetail{"lesson.resume.detail", "You have read part of this lesson before."};
constexpr LessonKeyText kStartOver{"lesson.resume.start-over", "Start over"};
constexpr LessonKeyText kContinue{"lesson.resume.continue", "Continue"};
constexpr std::string_view kBackLog = "Lesson screen: back clicked";

// A missing element is skipped, so callers can pass fields whose lookup found nothing. None takes
// the element out of layout as well as hiding it.
void Display(const std::shared_ptr<VisualElement>& element, bool shown) {
  if (element) element->Style().display = shown ? DisplayStyle::Flex : DisplayStyle::None;
}
void SetText(const std::shared_ptr<Label>& label, std::string_view value) {
  if (label) label->SetText(std::string(value));
}
// Reads the computed style rather than the inline one, so an element hidden by a style sheet class
// counts as hidden too.
bool DisplayedNone(const VisualElement& element) {
  return element.GetComputedStyle().display == DisplayStyle::None;
}

}  // namespace

// The actions are matched by position, so their order here has to follow the fields of
// LessonTextRenderer::Actions. They capture this, so the renderer must not call them once the view
// is gone.
LessonScreenView::LessonScreenView()
    : renderer_(markup_, LessonTextRenderer::Actions{
                             [this](std::string_view key, std::string_view fallback) { return LocalizeOr(key, fallback); },
                             [this](int mode) { SetTextMode(mode); },
                             [this] { PreviousItemClicked.Invoke(); },
                             [this] { NextItemClicked.Invoke(); },
                             [this] { NavCatalogClicked.Invoke(); },
                             [this](Label& label, engine::ui::PointerUpLinkTagEvent& e) { OnLinkActivated(label, e); },
                             [this](Label& label) { BeginNoteFromSelection(label); },
                             [this](const std::shared_ptr<VisualElement>& holder, const std::string& source) {
                               AddInlineImage(holder, source);
                             }}) {}

LessonScreenView::~LessonScreenView() = default;

void LessonScreenView::Construct(std::shared_ptr<learning::IRemoteImageCache> imageCache) {
  imageCache_ = std::move(imageCache);
}

// Falls back in three cases: no localization service, a blank result, or a result equal to the
// key, which is treated as a missing entry. If "lesson.resume.continue" comes back unchanged, for
// example, the button reads "Continue".
std::string LessonScreenView::LocalizeOr(std::string_view key, std::string_view fallback) const {
  auto* localization = Localization();
  if (!localization) return std::string(fallback);
  auto value = localization->GetText(key, kTextTable);
  if (text::IsBlank(value) || value == key) return std::string(fallback);
  return value;
}

// ---- lifecycle ----------------------------------------------------------------------

void LessonScreenView::Awake() {
  ScreenView::Awake();
  EnsureCanvasGroup();
  SetUpElements();
}

// The lookup runs again before the handlers are attached, because RegisterCallbacks binds to
// whatever elements the fields hold at that moment.
void LessonScreenView::OnEnable() {
  ScreenView::OnEnable();
  SetUpElements();
  RegisterCallbacks();
}

void LessonScreenView::OnDisable() {
  // Raised first, while the text, mode and scroll position are still in place for listeners to
  // read.
  ScreenSuspending.Invoke();
  CancelTextRender();
  CancelLinkPreviewLoad();
  linkPreviewBusy_ = false;
  linkPreviewLoading_ = false;
  ++busyGeneration_;
  // Pausing comes before the pointer is dropped: scheduled items are owned by their element, so
  // resetting the pointer alone would not stop one that is still waiting.
  if (pendingShow_) pendingShow_->Pause();
  pendingShow_.reset();
  HideBusyDisplay();
  UnregisterCallbacks();
  ScreenView::OnDisable();
}

void LessonScreenView::OnApplicationPause(bool paused) {
  // Only going into the background is announced; coming back raises nothing here.
  if (paused) ScreenSuspending.Invoke();
}

void LessonScreenView::OnApplicationQuit() { ScreenSuspending.Invoke(); }

// Activation comes first, then the element lookup, and only then the text and layout, since
// RebuildText and ApplyLayout work on the elements just found. SetUpElements does not rebuild the
// text itself.
void LessonScreenView::Show() {
  auto object = GetGameObject();
  if (!object) return;
  object->SetActive(true);
  LocalizeViewRoot();
  if (auto* analytics = Analytics()) analytics->ReportScreenShown(object->GetName());
  SetUpElements();
  if (root_) SectionNavBar::MarkCurrentSection(root_.get(), SectionNavBar::CatalogueItem);
  RebuildText();
  ApplyLayout();
}

void LessonScreenView::Hide() {
  HideLinkPreview();
  HideCueCaption();
  if (auto object = GetGameObject()) object->SetActive(false);
}

// Written to be run repeatedly: Awake, OnEnable and Show all call it, and every call replaces the
// element fields. Without a document root it returns at once and leaves the other fields as they
// were. The lookups come before the Apply and Refresh calls at the end, which write to the
// elements found.
void LessonScreenView::SetUpElements() {
  root_ = DocumentRoot();
  if (!root_) return;
  // Ignoring pointers on the root lets touches on its empty areas reach what lies behind it; child
  // elements can still be picked.
  root_->SetPickingMode(PickingMode::Ignore);
  root_->AddToClassList(kRootClass);
  root_->Style().backgroundColor = engine::Color::Clear();
  auto q = [this](std::string_view name) { return root_->Q(name); };
  auto label = [this](std::string_view name) { return root_->Q<Label>(name); };
  auto button = [this](std::string_view name) { return root_->Q<engine::ui::Button>(name); };
  contentPanel_ = q(kContentPanel);
  if (contentPanel_) {
    contentPanel_->AddToClassList(kContentClass);
    contentPanel_->SetPickingMode(PickingMode::Ignore);
    contentPanel_->Style().backgroundColor = engine::Color::Clear();
  }
  backButton_ = button(kBackButton);
  if (backButton_) {
    backButton_->SetPickingMode(PickingMode::Position);
    // Moves the button to the end of its parent's children, where it is drawn above its siblings.
    // The index test skips the reordering when it is already last, as on repeated calls.
    if (auto* parent = backButton_->Parent(); parent && parent->IndexOf(backButton_.get()) != parent->ChildCount() - 1) {
      backButton_->BringToFront();
    }
  }
  headerBackButton_ = button(kHeaderBackButton);
  if (headerBackButton_) headerBackButton_->SetPickingMode(PickingMode::Position);
  sidePanel_ = q(kSidePanel);
  resizeHandle_ = q(kResizeHandle);
  titleLabel_ = label(kTitleLabel);
  captionLabel_ = label(kCaptionLabel);
  modeSwitch_ = q(kModeSwitch);
  for (int i = 0; i < 3; ++i) modeButtons_[i] = button(kModeButtons[i]);
  displayModeButton_ = button(kDisplayModeButton);
  addNoteButton_ = button(kAddNoteButton);
  noteEditorPanel_ = q(kNoteEditorPanel);
  noteEditorLabel_ = label(kNoteEditorLabel);
  noteEditorCaptionLabel_ = label(kNoteEditorCaptionLabel);
  noteTextField_ = root_->Q<engine::ui::TextField>(kNoteTextField);
  noteHintLabel_ = label(kNoteHintLabel);
  noteSaveButton_ = button(kNoteSaveButton);
  noteCancelButton_ = button(kNoteCancelButton);
  noteDeleteButton_ = button(kNoteDeleteButton);
  playButton_ = button(kPlayButton);
  pauseButton_ = button(kPauseButton);
  previousCueButton_ = button(kPreviousCueButton);
  nextCueButton_ = button(kNextCueButton);
  playerBar_ = q(kPlayerBar);
  seekTrack_ = q(kSeekTrack);
  seekFill_ = q(kSeekFill);
  playerTitleLabel_ = label(kPlayerTitleLabel);
  elapsedLabel_ = label(kElapsedLabel);
  totalLabel_ = label(kTotalLabel);
  textScrollView_ = root_->Q<engine::ui::ScrollView>(kTextScrollView);
  textContainer_ = q(kTextContainer);
  readingBar_ = q(kReadingProgressBar);
  readingFill_ = q(kReadingProgressFill);
  resumePrompt_ = q(kResumePrompt);
  resumeLabel_ = label(kResumePromptLabel);
  resumeDetailLabel_ = label(kResumePromptDetailLabel);
  startOverButton_ = button(kStartOverButton);
  continueButton_ = button(kContinueButton);
  layoutClassElement_ = root_->Q({}, kLayoutClassElementClass);
  // The index follows SectionNavBar::Items, and RegisterCallbacks pairs the same index with its
  // event list, so both orders must stay in step.
  for (std::size_t i = 0; i < SectionNavBar::Items.size(); ++i) navButtons_[i] = button(SectionNavBar::Items[i].elementName);
  cueCaptionPanel_ = q(kCueCaptionPanel);
  if (cueCaptionPanel_) cueCaptionPanel_->SetPickingMode(PickingMode::Ignore);
  cueTitleLabel_ = label(kCueCaptionTitleLabel);
  cueTextLabel_ = label(kCueCaptionTextLabel);
  spinner_ = q(kLinkPreviewSpinner);
  spinnerTrack_ = q(kLinkPreviewSpinnerTrack);
  ShowModeTitles();
  EnsureLinkPreviewPanel();
  SectionNavBar::MarkCurrentSection(root_.get(), SectionNavBar::CatalogueItem);
  LoadDisplayMode();
  ApplyDisplayMode();
  ApplyTextModeAvailability();
  ApplySeekAvailability();
  RefreshNoteEditorClasses();
  ApplyLayout();
  LocalizeResumePrompt();
  LayoutCaptionPanel();
  RefreshBusyDisplay();
  // Weak: the root owns its scheduled items, so a strong capture would keep
  // the whole tree alive when the item never runs.
  std::weak_ptr<engine::ui::VisualElement> root = root_;
  std::weak_ptr<engine::ui::VisualElement> content = contentPanel_;
  // Clears both backgrounds again when the scheduler runs, overriding an inline colour set in the
  // meantime. A content panel that was not found gives an empty weak pointer and is skipped.
  root_->Schedule().Execute([root, content] {
    if (auto alive = root.lock()) alive->Style().backgroundColor = engine::Color(0, 0, 0, 0);
    if (auto alive = content.lock()) alive->Style().backgroundColor = engine::Color(0, 0, 0, 0);
  });
}

// Keeps the button together with its token, so the handler is later removed from the very button
// it was added to, even if a new lookup has replaced the field since.
void LessonScreenView::BindClick(const std::shared_ptr<engine::ui::Button>& button, std::function<void()> action) {
  if (!button) return;
  clicks_.push_back({button, button->Clicked().Add(std::move(action))});
}

void LessonScreenView::RegisterCallbacks() {
  // Old handlers come off first, so calling this twice does not make one click fire twice. If
  // there is no root, the view then stays unregistered.
  if (registered_) UnregisterCallbacks();
  if (!root_) return;
  registered_ = true;
  auto back = [this] {
    if (auto* log = Logger()) log->Info(kBackLog);
    BackClicked.Invoke();
  };
  BindClick(backButton_, back);
  BindClick(headerBackButton_, back);
  // Listed in the order of navButtons_. The lambdas below capture a pointer to the member event,
  // not a copy, so listeners added later are reached as well.
  engine::Event<>* nav[] = {&NavHomeClicked, &NavCatalogClicked, &NavViewerClicked, &NavSearchClicked,
                            &NavProfileClicked};
  for (int i = 0; i < 5; ++i) {
    auto* event = nav[i];
    BindClick(navButtons_[i], [event] { event->Invoke(); });
  }
  for (int i = 0; i < 3; ++i) BindClick(modeButtons_[i], [this, i] { SetTextMode(i); });
  BindClick(displayModeButton_, [this] { CycleDisplayMode(); });
  BindClick(addNoteButton_, [this] { OnAddNote(); });
  BindClick(noteSaveButton_, [this] { OnSaveNote(); });
  BindClick(noteCancelButton_, [this] { CloseNoteEditor(); });
  BindClick(noteDeleteButton_, [this] { OnDeleteNote(); });
  BindClick(playButton_, [this] { PlayClicked.Invoke(); });
  BindClick(pauseButton_, [this] { PauseClicked.Invoke(); });
  BindClick(previousCueButton_, [this] { PreviousCueClicked.Invoke(); });
  BindClick(nextCueButton_, [this] { NextCueClicked.Invoke(); });
  BindClick(startOverButton_, [this] { RestartChosen.Invoke(); });
  BindClick(continueButton_, [this] { ResumeAccepted.Invoke(); });
  // Every handler registered here and on the side panel needs its counterpart in
  // UnregisterCallbacks.
  if (seekTrack_) {
    seekTrack_->RegisterCallback(this, &LessonScreenView::OnSeekDown);
    seekTrack_->RegisterCallback(this, &LessonScreenView::OnSeekMove);
    seekTrack_->RegisterCallback(this, &LessonScreenView::OnSeekUp);
    seekTrack_->RegisterCallback(this, &LessonScreenView::OnSeekCancel);
  }
  if (sidePanel_) {
    // In the trickle-down phase the panel sees a pointer event before its children do, so a resize
    // can begin even where a child covers the edge. Unregistering has to name the same phase to
    // match these handlers.
    const auto trickle = engine::ui::TrickleDown::TrickleDown;
    sidePanel_->RegisterCallback(this, &LessonScreenView::OnResizeDown, trickle);
    sidePanel_->RegisterCallback(this, &LessonScreenView::OnResizeMove, trickle);
    sidePanel_->RegisterCallback(this, &LessonScreenView::OnResizeUp, trickle);
    sidePanel_->RegisterCallback(this, &LessonScreenView::OnResizeCancel, trickle);
  }
  if (textScrollView_) {
    scrollToken_ = textScrollView_->VerticalScroller().ValueChanged().Add([this](float v) { OnScrollChanged(v); });
  }
}

void LessonScreenView::UnregisterCallbacks() {
  // Runs before the registered_ test, so stored click handlers are removed whatever the flag says.
  for (auto& click : clicks_) click.button->Clicked().Remove(click.token);
  clicks_.clear();
  if (!registered_) return;
  registered_ = false;
  if (seekTrack_) {
    seekTrack_->UnregisterCallback(this, &LessonScreenView::OnSeekDown);
    seekTrack_->UnregisterCallback(this, &LessonScreenView::OnSeekMove);
    seekTrack_->UnregisterCallback(this, &LessonScreenView::OnSeekUp);
    seekTrack_->UnregisterCallback(this, &LessonScreenView::OnSeekCancel);
  }
  if (sidePanel_) {
    const auto trickle = engine::ui::TrickleDown::TrickleDown;
    sidePanel_->UnregisterCallback(this, &LessonScreenView::OnResizeDown, trickle);
    sidePanel_->UnregisterCallback(this, &LessonScreenView::OnResizeMove, trickle);
    sidePanel_->UnregisterCallback(this, &LessonScreenView::OnResizeUp, trickle);
    sidePanel_->UnregisterCallback(this, &LessonScreenView::OnResizeCancel, trickle);
  }
  if (textScrollView_) textScrollView_->VerticalScroller().ValueChanged().Remove(scrollToken_);
}

// Orientation is read from a class on the root, not from the screen size. Without a root both
// layout tests answer false, so GetLayoutKind then returns 1.
bool LessonScreenView::IsLandscapeLayout() const {
  return root_ && root_->ClassListContains(ScreenShape::LandscapeClass);
}
bool LessonScreenView::IsNearSquareLayout() const {
  return root_ && root_->ClassListContains(ScreenShape::NearSquareClass);
}
int LessonScreenView::GetLayoutKind() const { return IsLandscapeLayout() ? 2 : 1; }

// Invalidates waiting callbacks and stops progress reports in one step. If ArmProgressReporting
// took number 5 and a new lesson moves the counter to 6 within its 100 ms, the callback compares 6
// with 5 and does nothing. Code that wants reporting afterwards has to arm it again.
int LessonScreenView::NextViewGeneration() {
  ++viewGeneration_;
  progressArmed_ = false;
  return viewGeneration_;
}

// The action is dropped silently when there is no root. A delay of 0 still goes through the
// scheduler, which callers use to act after the current changes have been made.
void LessonScreenView::Schedule(long delayMs, std::function<void()> action) {
  if (!root_) return;
  root_->Schedule().Execute(std::move(action))->StartingIn(delayMs);
}

// ---- fill methods -------------------------------------------------------------------

void LessonScreenView::SetItemTitle(std::string_view title) { SetText(titleLabel_, title); }
void LessonScreenView::SetItemCaption(std::string_view caption) { SetText(captionLabel_, caption); }
void LessonScreenView::SetNoteEditorHint(std::string_view hint) { SetText(noteHintLabel_, hint); }

void LessonScreenView::SetItemText(std::string_view value) {
  // Comes first so that reporting is off before the scroll reset below, which would otherwise be
  // sent out as progress.
  NextViewGeneration();
  HideResumePrompt();
  itemText_ = std::string(value);
  // Split from the stored copy, so the sections never depend on the caller's buffer. textMode_ and
  // sections_ must both be current before RebuildText.
  sections_ = LessonTextBlocks::SplitSections(itemText_);
  followPlace_ = std::string::npos;
  textMode_ = 0;
  markup_.Reset();
  noteRange_.reset();
  HideLinkPreview();
  HideCueCaption();
  LoadStoredPanelSizes();
  ClearNoteSelection(true);
  RebuildText();
  ResetTextScroll();
  ResetPlayerBar();
  // A new lesson starts without seeking; SetSeekEnabled(true) has to be called for it. Any drag
  // still open from the previous lesson ends here.
  seekAllowed_ = false;
  EndSeekDrag();
  ApplyLayout();
  panelExpanded_ = false;
  ApplyLayout();
}

void LessonScreenView::SetNeighbourItems(std::string_view previousTitle, std::string_view nextTitle) {
  previousTitle_ = std::string(previousTitle);
  nextTitle_ = std::string(nextTitle);
  RebuildText();
}

void LessonScreenView::SetPanelExpanded(bool expanded) {
  panelExpanded_ = expanded;
  ApplyLayout();
}

void LessonScreenView::CollapsePanel() {
  panelExpanded_ = false;
  ApplyLayout();
}

void LessonScreenView::ShowCueCaption(std::string_view title, std::string_view caption) {
  // All three elements are required. With title and caption both blank the panel is hidden; with
  // only the caption blank, the panel shows the title alone.
  if (!cueCaptionPanel_ || !cueTitleLabel_ || !cueTextLabel_) return;
  if (text::IsBlank(title) && text::IsBlank(caption)) {
    Display(cueCaptionPanel_, false);
    return;
  }
  cueTitleLabel_->SetText(std::string(title));
  cueTextLabel_->SetText(std::string(caption));
  Display(cueTextLabel_, !text::IsBlank(caption));
  Display(cueCaptionPanel_, true);
  // The second, scheduled call repeats the placement because the size of the new text is known
  // only after a layout pass.
  LayoutCaptionPanel();
  Schedule(0, [this] { LayoutCaptionPanel(); });
}

void LessonScreenView::HideCueCaption() { Display(cueCaptionPanel_, false); }

// Height covered at the bottom of the screen, relevant only outside landscape; a hidden or
// disabled view covers nothing. The coverage is raised to the minimum, else cut to 82% of the
// screen height: at a height of 1000, coverage of 900 gives 820. The minimum is tested first, so
// it wins even if it is above that cap.
float LessonScreenView::GetViewerBottomInset() const {
  if (!root_ || IsLandscapeLayout() || !IsActiveAndEnabled() || DisplayedNone(*root_)) return 0.0f;
  if (contentPanel_ && DisplayedNone(*contentPanel_)) return 0.0f;
  const float coverage = GetPanelCoverageFromBottom();
  const float minimum = G::kMinPanelHeight + G::BottomReserve(IsNearSquareLayout());
  const float highest = 0.82f * static_cast<float>(engine::Screen::Height());
  if (minimum > coverage) return minimum;
  if (coverage > highest) return highest;
  return coverage;
}

// The landscape counterpart of the bottom inset, giving the right edge of the side panel in screen
// pixels.
float LessonScreenView::GetViewerLeftInset() const {
  if (!root_ || !IsLandscapeLayout() || !IsActiveAndEnabled() || DisplayedNone(*root_)) return 0.0f;
  if (!sidePanel_ || DisplayedNone(*sidePanel_)) return 0.0f;
  const float screenWidth = static_cast<float>(engine::Screen::Width());
  const auto panel = sidePanel_->WorldBound();
  const auto root = root_->WorldBound();
  // Element bounds are in panel units, so the edge is taken as a share of the root width and
  // scaled to the screen. With a root 800 wide at x 0, a panel 200 wide at x 0 and a screen of
  // 1600 pixels, the result is 200 / 800 * 1600 = 400. The cap leaves at least one pixel column
  // free.
  if (panel.width > 0 && panel.height > 0 && root.width > 0 && root.height > 0) {
    const float t = (panel.x + panel.width - root.x) / root.width * screenWidth;
    if (t < 0) return 0.0f;
    return std::min(t, std::max(0.0f, screenWidth - 1.0f));
  }
  // Used until layout has given the panel and root real sizes.
  return std::min(std::max(0.0f, screenWidth - 1.0f), G::kDefaultWidth);
}

// ---- player bar and seek bar ------------------------------------------------------

std::string LessonScreenView::FormatDuration(learning::LessonTime span) {
  // Rounds down to whole seconds and treats negative spans as zero; with 0.0 as the first
  // argument, std::max also turns NaN into 0. Hours appear only when needed: 65.9 becomes "1:05"
  // and 3725 becomes "1:02:05".
  const auto seconds = static_cast<long long>(std::floor(std::max(0.0, span.count())));
  const long long hours = seconds / 3600;
  char buffer[32];
  if (hours >= 1) {
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", hours, (seconds / 60) % 60, seconds % 60);
  } else {
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld", seconds / 60, seconds % 60);
  }
  return buffer;
}

void LessonScreenView::SetPlayerTitle(std::string_view title) { SetText(playerTitleLabel_, title); }

void LessonScreenView::SetPlayerControls(bool canPlay, bool canStep) {
  if (playButton_) playButton_->SetEnabled(canPlay);
  // The pause button stays disabled while hidden; ShowPauseButton enables it when it takes the
  // play button's place.
  if (pauseButton_) pauseButton_->SetEnabled(false);
  if (nextCueButton_) nextCueButton_->SetEnabled(canStep);
  if (previousCueButton_) previousCueButton_->SetEnabled(canStep);
  ShowPlayButton();
}

void LessonScreenView::ShowPlayButton() {
  Display(playButton_, true);
  Display(pauseButton_, false);
}

void LessonScreenView::ShowPauseButton() {
  Display(playButton_, false);
  Display(pauseButton_, true);
  if (pauseButton_) pauseButton_->SetEnabled(true);
}

// The fraction is taken as given, not worked out from the two times, so the caller has to keep all
// three consistent.
void LessonScreenView::SetPlayerPosition(learning::LessonTime elapsed, learning::LessonTime total, float fraction) {
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  if (seekFill_) seekFill_->Style().width = Length::Percent(fraction * 100.0f);
  SetText(elapsedLabel_, FormatDuration(elapsed));
  SetText(totalLabel_, FormatDuration(total));
}

void LessonScreenView::ResetPlayerBar() {
  SetPlayerTitle(LocalizeOr(kDefaultPlayerTitle.key, kDefaultPlayerTitle.fallback));
  SetPlayerPosition(learning::LessonTime::zero(), learning::LessonTime::zero(), 0.0f);
  for (const auto& button : {playButton_, pauseButton_, nextCueButton_, previousCueButton_}) {
    if (button) button->SetEnabled(false);
  }
  ShowPlayButton();
}

// Seeking needs both the caller's permission and text mode 0. Losing either one in the middle of a
// drag ends the drag, so the pointer capture is not left on a track that no longer accepts it.
void LessonScreenView::ApplySeekAvailability() {
  const bool possible = seekAllowed_ && textMode_ == 0;
  if (!possible && seekPointer_ >= 0) EndSeekDrag();
  if (sidePanel_) sidePanel_->EnableInClassList(kSeekableClass, possible);
  if (playerBar_) playerBar_->SetEnabled(possible);
  Display(modeSwitch_, true);
}

void LessonScreenView::SetSeekEnabled(bool enabled) {
  seekAllowed_ = enabled;
  if ((!enabled || textMode_ != 0) && seekPointer_ >= 0) EndSeekDrag();
  ApplyLayout();
}

// Can be called with no drag open. A pointer id of -1 means idle, and the capture is checked first
// because it may already have been lost.
void LessonScreenView::EndSeekDrag() {
  if (seekTrack_ && seekPointer_ >= 0 && seekTrack_->HasPointerCapture(seekPointer_)) {
    seekTrack_->ReleasePointer(seekPointer_);
  }
  seekPointer_ = -1;
  seekDragging_ = false;
}

// Callers make sure seekTrack_ exists. A width of zero or NaN, as before layout, sends nothing.
// For a track at x 100 that is 400 wide, a pointer at 300 requests 0.5, and positions past either
// end become 0 or 1. The fill moves only when SetPlayerPosition is called.
void LessonScreenView::SeekTo(float panelX) {
  const auto bound = seekTrack_->WorldBound();
  if (!(bound.width > 0)) return;
  SeekRequested.Invoke(std::clamp((panelX - bound.x) / bound.width, 0.0f, 1.0f));
}

void LessonScreenView::OnSeekDown(engine::ui::PointerDownEvent& e) {
  if (!seekTrack_ || !seekAllowed_ || textMode_ != 0) return;
  e.StopImmediatePropagation();
  seekPointer_ = e.PointerId();
  seekDragging_ = true;
  // Capturing the pointer keeps move and up events coming to the track after the finger or mouse
  // has left it.
  seekTrack_->CapturePointer(seekPointer_);
  SeekTo(e.Position().x);
}

void LessonScreenView::OnSeekMove(engine::ui::PointerMoveEvent& e) {
  // A second finger has a different pointer id and does not disturb the drag.
  if (!seekDragging_ || e.PointerId() != seekPointer_) return;
  e.StopImmediatePropagation();
  SeekTo(e.Position().x);
}

void LessonScreenView::OnSeekUp(engine::ui::PointerUpEvent& e) {
  // The test for a negative id keeps the idle value -1 from ever matching an event.
  if (e.PointerId() != seekPointer_ || seekPointer_ < 0) return;
  e.StopImmediatePropagation();
  // The drag is closed before the last seek goes out, so a listener that calls back into the view
  // finds no drag in progress.
  EndSeekDrag();
  SeekTo(e.Position().x);
}

void LessonScreenView::OnSeekCancel(engine::ui::PointerCancelEvent& e) {
  if (e.PointerId() != seekPointer_ || seekPointer_ < 0) return;
  e.StopImmediatePropagation();
  // Unlike a normal release, a cancelled drag sends no further seek; positions already requested
  // are not taken back.
  EndSeekDrag();
}

// ---- text modes, display mode, resume and reading progress -------------------------

void LessonScreenView::SetTextMode(int mode) {
  // Choosing the current mode again changes nothing, so the scroll position is kept.
  if (mode == textMode_) return;
  noteRange_.reset();
  ClearNoteSelection(true);
  // Saved here because NextViewGeneration clears the flag. Reporting is armed again at the end
  // only if it was on before, and after a delay, so the jump to the top is not reported.
  const bool wasArmed = progressArmed_;
  NextViewGeneration();
  textMode_ = mode;
  // Must run before RebuildText, as it may change textMode_: asking for mode 2 in a lesson with no
  // content for it falls back to 0, and the text is then built for 0.
  ApplyTextModeAvailability();
  RebuildText();
  ApplyLayout();
  ResetTextScroll();
  if (wasArmed) ArmProgressReporting();
}

void LessonScreenView::ShowModeTitles() {
  for (int i = 0; i < 3; ++i) {
    if (modeButtons_[i]) modeButtons_[i]->SetText(LocalizeOr(kLessonModeTitles[i].key, kLessonModeTitles[i].fallback));
  }
}

void LessonScreenView::LocalizeViewRoot() {
  ScreenView::LocalizeViewRoot();
  // The mode buttons' titles are set in code: they follow a language change.
  ShowModeTitles();
}

void LessonScreenView::ApplyTextModeAvailability() {
  const bool has1 = LessonTextBlocks::HasTextModeContent(sections_, 1);
  const bool has2 = LessonTextBlocks::HasTextModeContent(sections_, 2);
  // Mode 0 is the fallback and is never checked for content. Numbers outside 0 to 2 end up there
  // too.
  if ((textMode_ == 1 && !has1) || (textMode_ == 2 && !has2) || textMode_ < 0 || textMode_ > 2) textMode_ = 0;
  if (modeSwitch_) modeSwitch_->EnableInClassList(kNoAlternativesClass, !has1 && !has2);
  for (int i = 0; i < 3; ++i) {
    if (modeButtons_[i]) modeButtons_[i]->EnableInClassList(kModeSelectedClass, textMode_ == i);
  }
  if (modeButtons_[1]) modeButtons_[1]->SetEnabled(has1);
  if (modeButtons_[2]) modeButtons_[2]->SetEnabled(has2);
}

void LessonScreenView::ResetTextScroll() {
  if (textScrollView_) textScrollView_->SetScrollOffset({0, 0});
  RefreshReadingProgressBar();
  // Heights may still be those of the previous text at this point, so the bar is refreshed once
  // more when the scheduler runs.
  ScheduleProgressBarUpdate();
}

void LessonScreenView::LoadDisplayMode() {
  // The preference is read once per view; after that the field is the source. Clamping keeps a
  // stored value outside 0 to 2 from being used.
  if (displayModeLoaded_) return;
  displayMode_ = std::clamp(engine::PlayerPrefs::GetInt(kDisplayModeKey, 0), 0, 2);
  displayModeLoaded_ = true;
}

void LessonScreenView::CycleDisplayMode() {
  LoadDisplayMode();
  // Steps 0, 1, 2 and back to 0, saving each choice.
  SetTextDisplayMode(displayMode_ < 2 ? displayMode_ + 1 : 0, true);
}

void LessonScreenView::SetTextDisplayMode(int mode, bool persist) {
  // Loading has to come before the assignment: otherwise the load inside ApplyDisplayMode could
  // replace the new mode with the stored one.
  LoadDisplayMode();
  displayMode_ = std::clamp(mode, 0, 2);
  if (persist) {
    engine::PlayerPrefs::SetInt(kDisplayModeKey, displayMode_);
    engine::PlayerPrefs::Save();
  }
  ApplyDisplayMode();
  // The mode's classes can change the height of the text and so the scroll range, which makes the
  // reading fraction out of date.
  ScheduleProgressBarUpdate();
}

void LessonScreenView::ApplyDisplayMode() {
  LoadDisplayMode();
  for (int i = 0; i < 2; ++i) {
    // Mode 0 has neither class, mode 1 has the first and mode 2 the second, so at most one is set
    // at a time.
    if (textContainer_) textContainer_->EnableInClassList(kDisplayModeClasses[i], displayMode_ == i + 1);
    if (displayModeButton_) displayModeButton_->EnableInClassList(kDisplayButtonClasses[i], displayMode_ == i + 1);
  }
  if (displayModeButton_) displayModeButton_->SetTooltip(LocalizeOr(kDisplayModeTip.key, kDisplayModeTip.fallback));
}

void LessonScreenView::LocalizeResumePrompt() {
  SetText(resumeLabel_, LocalizeOr(kResumeTitle.key, kResumeTitle.fallback));
  SetText(resumeDetailLabel_, LocalizeOr(kResumeDetail.key, kResumeDetail.fallback));
  if (startOverButton_) startOverButton_->SetText(LocalizeOr(kStartOver.key, kStartOver.fallback));
  if (continueButton_) continueButton_->SetText(LocalizeOr(kContinue.key, kContinue.fallback));
}

void LessonScreenView::RefreshResumePromptTexts() { LocalizeResumePrompt(); }

void LessonScreenView::ShowResumePrompt() {
  // Turns reporting off while the reader decides, so scrolling behind the prompt is not reported.
  // ResumeAt or RestartFromBeginning turns it on again.
  NextViewGeneration();
  LocalizeResumePrompt();
  if (!resumePrompt_) return;
  Display(resumePrompt_, true);
  resumePrompt_->SetPickingMode(PickingMode::Position);
  resumePrompt_->BringToFront();
}

void LessonScreenView::HideResumePrompt() { Display(resumePrompt_, false); }

// Waits 100 ms so that the rebuilt text can be laid out before ArmNow measures it. A further
// change of view within that time cancels the arming.
void LessonScreenView::ArmProgressReporting() {
  const int generation = NextViewGeneration();
  Schedule(100, [this, generation] {
    if (viewGeneration_ == generation) ArmNow();
  });
}

void LessonScreenView::ArmNow() {
  progressArmed_ = true;
  // A text that fits its panel never scrolls: shown whole, it is read to its
  // end. Before the first layout pass nothing is known yet.
  if (!textScrollView_ || text::IsBlank(itemText_)) return;
  const float viewport = textScrollView_->ContentViewport().ResolvedHeight();
  const float content = textScrollView_->ContentContainerElement().ResolvedHeight();
  // Both heights must be known and the overflow at most half a unit. Content of 600.3 in a
  // viewport of 600 counts as fitting, so the lesson is reported as fully read.
  if (!(viewport > 0.0f) || !(content > 0.0f) || GetScrollRange() > 0.5f) return;
  PlaybackProgressed.Invoke(std::string(LessonTextBlocks::TextModeName(textMode_)), 1.0f);
}

float LessonScreenView::GetScrollRange() const {
  if (!textScrollView_) return 0.0f;
  return std::max(0.0f, textScrollView_->ContentContainerElement().ResolvedHeight() -
                            textScrollView_->ContentViewport().ResolvedHeight());
}

// Uses the same half-unit threshold as ArmNow, so text that fits gives 1 and the division never
// meets a range near zero. With content 1500 high in a viewport of 600 the range is 900, and an
// offset of 450 gives 0.5.
float LessonScreenView::ReadingFraction() const {
  const float range = GetScrollRange();
  if (!(range > 0.5f) || !textScrollView_) return 1.0f;
  return std::clamp(textScrollView_->ScrollOffset().y / range, 0.0f, 1.0f);
}

void LessonScreenView::RefreshReadingProgressBar() {
  if (!readingBar_ || !readingFill_) return;
  const bool shown = !text::IsBlank(itemText_) && textScrollView_;
  Display(readingBar_, shown);
  readingFill_->Style().width = Length::Percent(shown ? ReadingFraction() * 100.0f : 0.0f);
}

void LessonScreenView::ScheduleProgressBarUpdate() {
  Schedule(0, [this] { RefreshReadingProgressBar(); });
}

void LessonScreenView::OnScrollChanged(float) {
  RefreshReadingProgressBar();
  // The bar follows every scroll, including those made by code, but listeners hear of it only
  // while reporting is armed.
  if (progressArmed_) PlaybackProgressed.Invoke(std::string(LessonTextBlocks::TextModeName(textMode_)), ReadingFraction());
}

// Turns the fraction into an offset using the scroll range at the time the callback runs, not when
// it was scheduled, so it fits the layout of that moment.
void LessonScreenView::RestoreScrollFraction(int generation, float fraction, long delayMs) {
  Schedule(delayMs, [this, generation, fraction, delayMs] {
    if (viewGeneration_ != generation || !textScrollView_) return;
    textScrollView_->SetScrollOffset({0, std::clamp(fraction, 0.0f, 1.0f) * GetScrollRange()});
    RefreshReadingProgressBar();
    // Only the delayed pass arms reporting, and only after the offset is set, so restoring the
    // place is not itself reported as scrolling.
    if (delayMs > 0) ArmNow();
  });
}

void LessonScreenView::ResumeAt(std::string_view modeName, float fraction) {
  // Both restores below carry this number, so nothing called after this point may advance the
  // generation, or they would be dropped.
  const int generation = NextViewGeneration();
  HideResumePrompt();
  textMode_ = LessonTextBlocks::ParseTextModeName(modeName);
  ApplyTextModeAvailability();
  RebuildText();
  ApplyLayout();
  ResetTextScroll();
  // The first pass moves to the saved place as soon as possible; the second repeats it after 120
  // ms, when the text height may have settled, and then arms reporting.
  RestoreScrollFraction(generation, fraction, 0);
  RestoreScrollFraction(generation, fraction, 120);
}

// Does the reset directly rather than through SetTextMode, which would return early when mode 0 is
// already selected and leave the scroll position as it was.
void LessonScreenView::RestartFromBeginning() {
  NextViewGeneration();
  HideResumePrompt();
  textMode_ = 0;
  ApplyTextModeAvailability();
  RebuildText();
  ApplyLayout();
  ResetTextScroll();
  ArmProgressReporting();
}

}  // namespace velmora
