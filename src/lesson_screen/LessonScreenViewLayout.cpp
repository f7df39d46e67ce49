// LessonScreenView, continued: the panel's layout and resizing, the caption
// panel, the link preview's busy display and the preview panel itself.
#include <algorithm>
#include <cmath>

#include "engine/core/PreferencesStore.h"
#include "engine/core/Screen.h"
#include "engine/core/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/ElementScheduler.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScheduledItem.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/VisualElement.h"
#include "lesson_screen/LessonImageSource.h"
#include "lesson_screen/LessonPanelGeometry.h"
#include "lesson_screen/LessonScreenView.h"

namespace velmora {

using engine::ui::DisplayStyle;
using engine::ui::Length;
using engine::ui::PickingMode;
using engine::ui::StyleKeyword;
using engine::ui::VisualElement;
using G = LessonPanelGeometry;

namespace {

// Work that ends within this time never shows the spinner, because the refresh at its end drops
// the waiting show. This avoids a flash for quick loads.
constexpr long kBusyShowDelayMs = 160;
// With 6 degrees per step a full turn takes 60 steps, which is about 960 ms.
constexpr long kSpinnerStepMs = 16;
constexpr float kZoomStep = 1.2f;
// Close to 1 / 1.2, so one step in and one step out cancel each other, except where the zoom limit
// cuts a step short. From 3.6 a step in stops at 4, and a step out then gives about 3.33.
constexpr float kZoomOutStep = 0.8333333f;
constexpr std::string_view kPreviewViewport = "lesson-preview-viewport";
constexpr std::string_view kPreviewToolbar = "lesson-preview-toolbar";
constexpr std::string_view kPreviewImageClass = "lesson-preview-image";
constexpr std::string_view kPreviewButtonClass = "lesson-preview-button";
constexpr std::string_view kPreviewFailed = "Lesson picture not found: ";
constexpr std::string_view kPreviewError = "Lesson picture could not be shown: ";

// The tolerance grows with the larger value but never falls below 1e-6. For heights near 600 it is
// 0.0006, which absorbs float rounding and still tells real sizes apart.
bool ApproximatelyEqual(float a, float b) {
  return std::fabs(a - b) <= 1e-6f * std::max({1.0f, std::fabs(a), std::fabs(b)});
}

}  // namespace

// Before the content panel has a valid measured width, the screen width stands in, so clamping has
// a limit to work with.
float LessonScreenView::GetContentPanelWidth() const {
  if (contentPanel_ && G::Valid(contentPanel_->ResolvedWidth())) return contentPanel_->ResolvedWidth();
  return static_cast<float>(engine::Screen::Width());
}

float LessonScreenView::GetCurrentPanelWidth() const {
  if (sidePanel_ && G::Valid(sidePanel_->ResolvedWidth())) return sidePanel_->ResolvedWidth();
  return G::kDefaultWidth;
}

// Without a content panel the height stays 0 and the first argument tells MaxPanelHeight that
// there is nothing to measure.
float LessonScreenView::GetMaxPanelHeight() const {
  float height = 0.0f;
  if (contentPanel_) {
    height = G::Valid(contentPanel_->ResolvedHeight()) ? contentPanel_->ResolvedHeight()
                                                        : static_cast<float>(engine::Screen::Height());
  }
  return G::MaxPanelHeight(contentPanel_ != nullptr, height, IsNearSquareLayout());
}

// Prefers the measured height. Without one it uses the size the panel is expected to take, which
// depends on whether it is expanded.
float LessonScreenView::GetCurrentPanelHeight() const {
  if (!sidePanel_) return G::DefaultPanelHeight(IsNearSquareLayout());
  if (G::Valid(sidePanel_->ResolvedHeight())) return sidePanel_->ResolvedHeight();
  return panelExpanded_ ? GetMaxPanelHeight() : G::DefaultPanelHeight(IsNearSquareLayout());
}

float LessonScreenView::GetPanelCoverageFromBottom() const {
  // A hidden panel is left out here because its bounds say nothing about the place it will take.
  if (sidePanel_ && root_ && !(sidePanel_->GetComputedStyle().display == DisplayStyle::None)) {
    const auto panel = sidePanel_->WorldBound();
    const auto root = root_->WorldBound();
    if (panel.width > 0 && panel.height > 0 && root.width > 0 && root.height > 0) {
      const float s = static_cast<float>(engine::Screen::Height());
      // Scales the panel's top edge from tree units to screen pixels. With a screen height of
      // 1000, a root of height 500 at 0 and a panel top at 300, the coverage is 1000 - 1000 * 300
      // / 500 = 400. A panel below the root's bottom edge gives 0.
      return std::max(0.0f, s - s * (panel.y - root.y) / root.height);
    }
  }
  // Nothing measurable is on screen, so the coverage is estimated from the panel height plus the
  // strip reserved below it.
  return GetCurrentPanelHeight() + G::BottomReserve(IsNearSquareLayout());
}

bool LessonScreenView::TryGetStoredPanelWidth(float& width) const {
  width = 0.0f;
  if (storedPanelWidth_ <= 0.0f) return false;
  width = G::ClampWidth(storedPanelWidth_, GetContentPanelWidth());
  return width > 0.0f;
}

std::string_view LessonScreenView::PanelHeightKey() const {
  // Landscape is tested first and wins if the near-square test holds as well.
  if (IsLandscapeLayout()) return kPanelHeightKeys[0];
  if (IsNearSquareLayout()) return kPanelHeightKeys[1];
  return kPanelHeightKeys[2];
}

void LessonScreenView::LoadStoredPanelSizes() {
  // The default of -1 marks a missing entry, since the layout code accepts only sizes above zero.
  storedPanelHeight_ = engine::PlayerPrefs::GetFloat(PanelHeightKey(), -1.0f);
  storedPanelWidth_ = engine::PlayerPrefs::GetFloat(kPanelWidthKey, -1.0f);
}

// Brings the panel into line with the present layout and stored sizes, then updates what depends
// on it. The panel's own styles come first because the later steps read its width or bounds.
void LessonScreenView::ApplyLayout() {
  ApplySeekAvailability();
  RefreshNoteEditorClasses();
  if (sidePanel_) {
    auto& style = sidePanel_->Style();
    if (IsLandscapeLayout()) {
      // Landscape takes its height from the style sheet, so the class and the inline values of the
      // other layouts have to go. panelExpanded_ is left as it is and counts again when landscape
      // ends without a stored height.
      sidePanel_->RemoveFromClassList(kPanelExpandedClass);
      style.height = StyleKeyword::Null;
      style.top = StyleKeyword::Null;
      float width = 0.0f;
      if (TryGetStoredPanelWidth(width)) {
        style.width = Length::Pixels(width);
      } else {
        style.width = StyleKeyword::Null;
      }
    } else {
      // Removes a width left over from landscape, which would otherwise still override the style
      // sheet here.
      style.width = StyleKeyword::Null;
      bool explicitHeight = false;
      float h = 0.0f;
      if (storedPanelHeight_ > 0.0f) {
        const float maximum = GetMaxPanelHeight();
        h = G::ClampHeight(storedPanelHeight_, maximum);
        explicitHeight = true;
        // The flag follows the stored height. With a maximum of 600, a height clamped to 600
        // counts as expanded and one of 400 does not.
        panelExpanded_ = ApproximatelyEqual(h, maximum);
      }
      // An explicit height already fixes the size, so the class is used only when there is none.
      sidePanel_->EnableInClassList(kPanelExpandedClass, !explicitHeight && panelExpanded_);
      style.top = StyleKeyword::Null;
      style.height = explicitHeight ? engine::ui::StyleValue<Length>(Length::Pixels(h))
                                    : engine::ui::StyleValue<Length>(StyleKeyword::Null);
    }
  }
  ApplySidePanelOffset();
  ScheduleProgressBarUpdate();
  LayoutCaptionPanel();
  LayoutPreviewBusyOverlay();
  NotifyLayoutChanged();
}

void LessonScreenView::ApplySidePanelOffset() {
  float width = 0.0f;
  const bool valid = IsLandscapeLayout() && TryGetStoredPanelWidth(width);
  for (const auto& element : {layoutClassElement_, previewOverlay_}) {
    // The overlay is null until a preview has been requested; EnsureLinkPreviewPanel calls this
    // method again once it exists.
    if (!element) continue;
    if (valid) {
      element->Style().left = Length::Pixels(width);
    } else {
      element->Style().left = StyleKeyword::Null;
    }
  }
}

void LessonScreenView::NotifyLayoutChanged() {
  RecenterClicked.Invoke();
  // Bounds read during the first call may still be those from before the style change. The
  // scheduled repeat lets handlers measure again.
  Schedule(0, [this] { RecenterClicked.Invoke(); });
}

void LessonScreenView::LayoutCaptionPanel() {
  if (!cueCaptionPanel_ || !contentPanel_) return;
  const float w = GetContentPanelWidth();
  auto& style = cueCaptionPanel_->Style();
  // The panel is placed by its right edge and width, so left has to be Auto for the width to
  // count.
  style.left = StyleKeyword::Auto;
  style.top = Length::Pixels(IsLandscapeLayout() ? G::kCaptionTop : G::kCaptionTopBelowBack);
  style.bottom = StyleKeyword::Auto;
  if (IsLandscapeLayout()) {
    bool measured = false;
    float panelRight = 0.0f;
    const auto content = contentPanel_->WorldBound();
    if (sidePanel_) {
      const auto panel = sidePanel_->WorldBound();
      // Both widths must be known before the panel's right edge can be used; otherwise CaptionLeft
      // is told to work without it.
      measured = panel.width > 0 && content.width > 0;
      panelRight = panel.x + panel.width;
    }
    const float left = G::CaptionLeft(measured, panelRight, content.x, w);
    style.right = Length::Pixels(24);
    // The 48 is the right margin of 24 plus an equal gap on the left. With w = 1200 and left = 400
    // the width is 752 before clamping, and the caption runs from 424 to 1176.
    style.width = Length::Pixels(G::ClampCaptionWidth(w - left - 48.0f));
  } else {
    style.right = Length::Pixels(20);
    // Leaves 20 on both sides, so a content width of 400 gives 360 before clamping.
    style.width = Length::Pixels(G::ClampCaptionWidth(w - 40.0f));
  }
}

void LessonScreenView::LayoutPreviewBusyOverlay() {
  if (!spinner_) return;
  auto& style = spinner_->Style();
  style.top = Length::Pixels(0);
  style.right = Length::Pixels(0);
  if (IsLandscapeLayout()) {
    style.left = Length::Pixels(GetCurrentPanelWidth());
    style.bottom = Length::Pixels(0);
    style.height = StyleKeyword::Auto;
  } else {
    float h = 0.0f;
    if (sidePanel_ && contentPanel_) {
      // The distance from the top of the content to the top of the panel is the height the panel
      // leaves uncovered.
      const float room = sidePanel_->WorldBound().y - contentPanel_->WorldBound().y;
      if (G::Valid(room)) h = room;
    }
    if (h <= 0.0f) {
      // Without a usable measurement, 48 percent of the height is taken, for example 480 of 1000.
      h = contentPanel_ ? 0.48f * contentPanel_->ResolvedHeight() : 0.48f * static_cast<float>(engine::Screen::Height());
    }
    style.left = Length::Pixels(0);
    style.bottom = StyleKeyword::Auto;
    // The floor keeps room for the spinner. If the panel leaves only 60, the overlay is still 96
    // high and reaches 36 into the panel.
    style.height = Length::Pixels(std::max(96.0f, h));
  }
}

// ---- busy display -------------------------------------------------------------------

void LessonScreenView::SetLinkPreviewBusy(bool busy) {
  linkPreviewBusy_ = busy;
  RefreshBusyDisplay();
}

void LessonScreenView::SetLinkPreviewLoading(bool loading) {
  linkPreviewLoading_ = loading;
  RefreshBusyDisplay();
}

void LessonScreenView::RefreshBusyDisplay() {
  const bool busy = linkPreviewBusy_ || linkPreviewLoading_;
  // Makes a show that was scheduled earlier invalid, in addition to pausing it below, so an action
  // that runs all the same returns at its generation check.
  const int generation = ++busyGeneration_;
  if (pendingShow_) pendingShow_->Pause();
  pendingShow_.reset();
  if (!busy) {
    HideBusyDisplay();
    return;
  }
  // The spinner is already visible, so there is no new delay, and a running rotation goes on from
  // its present angle. Work passing from one flag to the other while both overlap causes no
  // flicker.
  if (busyDisplayShown_) {
    LayoutPreviewBusyOverlay();
    if (spinner_) spinner_->Style().display = DisplayStyle::Flex;
    if (!spinnerItem_) StartSpinner();
    return;
  }
  if (!root_ || !spinner_) return;
  pendingShow_ = root_->Schedule()
                     .Execute([this, generation] {
                       // The state may have changed during the delay, so generation, flags and
                       // element are tested again before anything is shown.
                       if (generation != busyGeneration_ || !(linkPreviewBusy_ || linkPreviewLoading_) || !spinner_) {
                         return;
                       }
                       LayoutPreviewBusyOverlay();
                       spinner_->Style().display = DisplayStyle::Flex;
                       // Has to be true before the first tick, which otherwise returns without
                       // turning the track.
                       busyDisplayShown_ = true;
                       StartSpinner();
                     })
                     ->StartingIn(kBusyShowDelayMs);
}

void LessonScreenView::StartSpinner() {
  if (spinnerItem_) spinnerItem_->Pause();
  spinnerItem_.reset();
  spinnerAngle_ = 0.0f;
  if (!root_ || !spinnerTrack_) return;
  spinnerItem_ = root_->Schedule()
                     .Execute([this] {
                       if (!busyDisplayShown_ || !spinnerTrack_) return;
                       // Wraps at a full turn, so 354 + 6 becomes 0 and the angle does not grow
                       // during long waits.
                       spinnerAngle_ = std::fmod(spinnerAngle_ + 6.0f, 360.0f);
                       spinnerTrack_->Style().rotate = engine::ui::Rotate{spinnerAngle_};
                     })
                     ->Every(kSpinnerStepMs);
}

// Stops the ticks as well as hiding the element, so nothing keeps running for a spinner that
// cannot be seen.
void LessonScreenView::HideBusyDisplay() {
  if (spinnerItem_) spinnerItem_->Pause();
  spinnerItem_.reset();
  if (spinner_) spinner_->Style().display = DisplayStyle::None;
  busyDisplayShown_ = false;
}

// ---- resizing -----------------------------------------------------------------------

bool LessonScreenView::IsResizeGripHit(const VisualElement* target, float x, float y) const {
  if (!sidePanel_) return false;
  // A press on the handle or on one of its children counts wherever it lies, even outside the
  // panel's bounds.
  if (target && resizeHandle_ && (target == resizeHandle_.get() || resizeHandle_->Contains(target))) return true;
  const auto b = sidePanel_->WorldBound();
  if (b.width <= 0 || b.height <= 0) return false;
  if (IsLandscapeLayout()) {
    // In landscape the grip is a strip just inside the panel's right edge, over its full height.
    // In the other layouts it is a strip along the top edge.
    return x >= b.x + b.width - G::kGripWidth && x <= b.x + b.width && y >= b.y && y <= b.y + b.height;
  }
  const float g = IsNearSquareLayout() ? G::kNearSquareGripHeight : G::kGripHeight;
  return y >= b.y && y <= b.y + g && x >= b.x && x <= b.x + b.width;
}

void LessonScreenView::OnResizeDown(engine::ui::PointerDownEvent& e) {
  if (!sidePanel_ || !contentPanel_ || !resizeHandle_) return;
  // Returning before any state is set lets a press elsewhere go on to its usual receiver.
  if (!IsResizeGripHit(e.Target(), e.Position().x, e.Position().y)) return;
  resizeHorizontal_ = IsLandscapeLayout();
  resizeStartPosition_ = resizeHorizontal_ ? e.Position().x : e.Position().y;
  // Starts from the size on screen and not from the stored one, which may be absent or larger than
  // the window allows.
  resizeStartSize_ = resizeHorizontal_ ? GetCurrentPanelWidth() : GetCurrentPanelHeight();
  resizePointer_ = e.PointerId();
  resizeMoved_ = false;
  // With the capture, moves keep arriving after the pointer has left the narrow grip.
  sidePanel_->CapturePointer(resizePointer_);
  e.StopImmediatePropagation();
}

void LessonScreenView::OnResizeMove(engine::ui::PointerMoveEvent& e) {
  if (!sidePanel_ || !contentPanel_ || resizePointer_ < 0 || e.PointerId() != resizePointer_) return;
  // A positive delta makes the panel larger in both cases. Since y grows downwards, the vertical
  // difference is reversed: from 700 to 650 gives +50.
  const float delta = resizeHorizontal_ ? e.Position().x - resizeStartPosition_ : resizeStartPosition_ - e.Position().y;
  e.StopImmediatePropagation();
  // Small tremors do not count as a drag. Once the limit has been passed, the whole distance
  // applies, even if the pointer returns close to its start.
  if (!resizeMoved_ && std::fabs(delta) < G::kDeadZone) return;
  resizeMoved_ = true;
  if (!resizeHorizontal_) {
    const float maximum = GetMaxPanelHeight();
    const float h = G::ClampHeight(resizeStartSize_ + delta, maximum);
    storedPanelHeight_ = h;
    panelExpanded_ = ApproximatelyEqual(h, maximum);
    // The inline height takes over from here, so the class must not set a height as well.
    sidePanel_->RemoveFromClassList(kPanelExpandedClass);
    sidePanel_->Style().top = StyleKeyword::Null;
    sidePanel_->Style().height = Length::Pixels(h);
    LayoutCaptionPanel();
  } else {
    const float w = G::ClampWidth(resizeStartSize_ + delta, GetContentPanelWidth());
    storedPanelWidth_ = w;
    sidePanel_->Style().width = Length::Pixels(w);
    ApplySidePanelOffset();
    LayoutCaptionPanel();
    // The caption's place depends on the panel's measured right edge, which may not show the new
    // width yet, so the step is repeated.
    Schedule(0, [this] { LayoutCaptionPanel(); });
    ScheduleProgressBarUpdate();
  }
  NotifyLayoutChanged();
}

void LessonScreenView::OnResizeUp(engine::ui::PointerUpEvent& e) {
  if (resizePointer_ < 0 || e.PointerId() != resizePointer_) return;
  // Copied because EndResizeDrag clears the flag before the tap test below needs it.
  const bool moved = resizeMoved_;
  if (moved && sidePanel_) {
    if (!resizeHorizontal_) {
      // Reads the size the panel really has, which style limits may have changed, and clamps it
      // before it is stored.
      storedPanelHeight_ = G::ClampHeight(GetCurrentPanelHeight(), GetMaxPanelHeight());
      engine::PlayerPrefs::SetFloat(PanelHeightKey(), storedPanelHeight_);
    } else {
      storedPanelWidth_ = G::ClampWidth(GetCurrentPanelWidth(), GetContentPanelWidth());
      engine::PlayerPrefs::SetFloat(kPanelWidthKey, storedPanelWidth_);
    }
    // Saving happens once at the release, not with each move, so a drag does not cause a stream of
    // writes.
    engine::PlayerPrefs::Save();
  }
  EndResizeDrag(e.PointerId());
  if (!moved && sidePanel_ && !panelExpanded_) {
    const float h = sidePanel_->ResolvedHeight();
    // A tap on a panel that is not expanded and is at its minimum height applies the layout again.
    // The extra 1.0 allows for rounding in the measured height.
    if (G::Valid(h) && h <= G::kMinPanelHeight + 1.0f) ApplyLayout();
  }
  e.StopImmediatePropagation();
}

void LessonScreenView::OnResizeCancel(engine::ui::PointerCancelEvent& e) {
  if (resizePointer_ < 0 || e.PointerId() != resizePointer_) return;
  EndResizeDrag(e.PointerId());
  e.StopImmediatePropagation();
}

void LessonScreenView::EndResizeDrag(int pointerId) {
  // Releases only a capture that is really held, so the call also works after the capture has been
  // lost.
  if (sidePanel_ && pointerId >= 0 && sidePanel_->HasPointerCapture(pointerId)) sidePanel_->ReleasePointer(pointerId);
  resizePointer_ = -1;
  resizeMoved_ = false;
  resizeHorizontal_ = false;
}

// ---- link preview -------------------------------------------------------------------

bool LessonScreenView::IsLinkPreviewShown() const {
  return previewOverlay_ && previewOverlay_->Style().display.value() == DisplayStyle::Flex;
}

void LessonScreenView::EnsureLinkPreviewPanel() {
  if (!contentPanel_) return;
  // An overlay that still hangs in the present content panel is reused. If the content panel has
  // been replaced, the old overlay is detached and a new one is built.
  if (previewOverlay_ && previewOverlay_->Parent() == contentPanel_.get()) return;
  if (previewOverlay_) previewOverlay_->RemoveFromHierarchy();
  previewOverlay_ = std::make_shared<VisualElement>(std::string(kPreviewOverlay));
  previewOverlay_->AddToClassList(kPreviewOverlay);
  previewOverlay_->SetPickingMode(PickingMode::Position);
  previewOverlay_->Style().display = DisplayStyle::None;
  previewViewport_ = std::make_shared<VisualElement>(std::string(kPreviewViewport));
  previewViewport_->AddToClassList(kPreviewViewport);
  previewImage_ = std::make_shared<engine::ui::Image>();
  previewImage_->SetScaleMode(engine::ui::ScaleMode::ScaleToFit);
  previewImage_->AddToClassList(kPreviewImageClass);
  previewViewport_->Add(previewImage_);
  auto toolbar = std::make_shared<VisualElement>(std::string(kPreviewToolbar));
  toolbar->AddToClassList(kPreviewToolbar);
  auto addButton = [&](std::string_view label, std::function<void()> action) {
    auto button = std::make_shared<engine::ui::Button>(std::move(action));
    button->SetText(std::string(label));
    button->AddToClassList(kPreviewButtonClass);
    toolbar->Add(button);
  };
  addButton("−", [this] { ZoomPreviewBy(kZoomOutStep); });
  addButton("+", [this] { ZoomPreviewBy(kZoomStep); });
  addButton("1:1", [this] {
    // At zoom 1 the picture is fitted to the viewport; the scale is not that of the picture's own
    // pixels.
    previewZoom_ = 1.0f;
    previewPanX_ = previewPanY_ = 0.0f;
    ApplyPreviewZoom();
  });
  addButton("×", [this] { HideLinkPreview(); });
  previewOverlay_->Add(previewViewport_);
  previewOverlay_->Add(toolbar);
  contentPanel_->Add(previewOverlay_);
  // The overlay did not exist when the layout was last applied, so it needs the panel's offset
  // now.
  ApplySidePanelOffset();
  previewViewport_->RegisterCallback(this, &LessonScreenView::OnPreviewDown);
  previewViewport_->RegisterCallback(this, &LessonScreenView::OnPreviewMove);
  previewViewport_->RegisterCallback(this, &LessonScreenView::OnPreviewUp);
  previewViewport_->RegisterCallback(this, &LessonScreenView::OnPreviewCancel);
  previewViewport_->RegisterCallback(this, &LessonScreenView::OnPreviewWheel);
  previewOverlay_->RegisterCallback(this, &LessonScreenView::OnPreviewBackdropDown);
}

void LessonScreenView::ShowLinkPreview(std::string_view target) {
  EnsureLinkPreviewPanel();
  if (!previewOverlay_ || !previewImage_) return;
  // Has to come before the new source is stored, because it cancels and clears whatever
  // previewCancellation_ holds.
  CancelLinkPreviewLoad();
  auto source = std::make_shared<engine::CancellationTokenSource>();
  previewCancellation_ = source;
  linkPreviewLoading_ = true;
  RefreshBusyDisplay();
  // The task runs detached. The coroutine handles cancellation and standard exceptions itself,
  // since nobody awaits the result.
  LoadLinkPreviewAsync(std::string(target), source).Forget();
}

void LessonScreenView::HideLinkPreview() {
  CancelLinkPreviewLoad();
  if (previewOverlay_) previewOverlay_->Style().display = DisplayStyle::None;
  // Closing can happen in the middle of a pan, so the capture is given back before the pointer is
  // forgotten.
  if (previewViewport_ && previewPointer_ >= 0 && previewViewport_->HasPointerCapture(previewPointer_)) {
    previewViewport_->ReleasePointer(previewPointer_);
  }
  previewPointer_ = -1;
  previewPanning_ = false;
}

void LessonScreenView::CancelLinkPreviewLoad() {
  // Moving the source out first leaves the field null while Cancel runs. A load that resumes
  // inside that call then no longer finds its own source and does not touch the busy state.
  if (auto source = std::move(previewCancellation_)) source->Cancel();
  previewCancellation_.reset();
  linkPreviewLoading_ = false;
  RefreshBusyDisplay();
}

engine::Task<void> LessonScreenView::LoadLinkPreviewAsync(std::string target,
                                                         std::shared_ptr<engine::CancellationTokenSource> source) {
  // Taken before the first suspension, because the code after the await uses members of the view.
  auto self = engine::KeepAlive(this);
  const auto token = source->Token();
  try {
    auto texture = co_await LessonImageSource::LoadImageAsync(imageCache_, target, token);
    // The load may complete although it has been cancelled; its picture is then dropped and does
    // not replace a newer one.
    if (!token.IsCancellationRequested()) {
      if (!texture) {
        if (auto* log = Logger()) log->Warning(std::string(kPreviewFailed) + target);
      } else if (previewOverlay_ && previewImage_) {
        previewImage_->SetTexture(texture);
        previewZoom_ = 1.0f;
        previewPanX_ = previewPanY_ = 0.0f;
        previewOverlay_->Style().display = DisplayStyle::Flex;
        // The overlay has only now been made visible and its viewport may have no size yet, in
        // which case ApplyPreviewZoom would return early. The scheduled call runs it after that.
        previewOverlay_->Schedule().Execute([this] { ApplyPreviewZoom(); });
      }
    }
  } catch (const engine::OperationCanceledException&) {
  } catch (const std::exception& e) {
    if (auto* log = Logger()) log->Warning(std::string(kPreviewError) + target + ": " + e.what());
  }
  // Only the load whose source is still current ends the loading state. One that was replaced
  // would otherwise hide the spinner of its successor.
  if (previewCancellation_ == source) {
    previewCancellation_.reset();
    SetLinkPreviewLoading(false);
  }
}

void LessonScreenView::ZoomPreviewBy(float factor) {
  // The limits hold for buttons and wheel alike: at 4 a further step in changes nothing, and at
  // 0.5 a further step out changes nothing.
  previewZoom_ = std::clamp(previewZoom_ * factor, 0.5f, 4.0f);
  ApplyPreviewZoom();
}

void LessonScreenView::ApplyPreviewZoom() {
  if (!previewViewport_ || !previewImage_) return;
  const float w = previewViewport_->ResolvedWidth();
  const float h = previewViewport_->ResolvedHeight();
  if (!G::Valid(w) || !G::Valid(h)) return;
  auto& style = previewImage_->Style();
  // Half the difference in size keeps the picture centred. With w = 400 and zoom 2 the picture is
  // 800 wide and starts at -200, and the pan is added to that.
  style.left = Length::Pixels((w - w * previewZoom_) / 2 + previewPanX_);
  style.top = Length::Pixels((h - h * previewZoom_) / 2 + previewPanY_);
  style.width = Length::Pixels(w * previewZoom_);
  style.height = Length::Pixels(h * previewZoom_);
}

void LessonScreenView::OnPreviewDown(engine::ui::PointerDownEvent& e) {
  if (!previewViewport_ || !IsLinkPreviewShown()) return;
  previewPointer_ = e.PointerId();
  previewPanning_ = true;
  panStartX_ = e.Position().x;
  panStartY_ = e.Position().y;
  // Keeps the shift from earlier pans, so a new drag continues from where the picture lies.
  panStartOffsetX_ = previewPanX_;
  panStartOffsetY_ = previewPanY_;
  previewViewport_->CapturePointer(previewPointer_);
  e.StopPropagation();
}

void LessonScreenView::OnPreviewMove(engine::ui::PointerMoveEvent& e) {
  if (!previewPanning_ || e.PointerId() != previewPointer_) return;
  // With an offset of 30 at the press, a press at 100 and the pointer now at 120, the new pan is
  // 50.
  previewPanX_ = e.Position().x + panStartOffsetX_ - panStartX_;
  previewPanY_ = e.Position().y + panStartOffsetY_ - panStartY_;
  ApplyPreviewZoom();
  e.StopPropagation();
}

void LessonScreenView::OnPreviewUp(engine::ui::PointerUpEvent& e) {
  ReleasePreviewPointer(e.PointerId());
  e.StopPropagation();
}

// A cancelled pointer (the window lost it) ends the pan as a release does.
void LessonScreenView::OnPreviewCancel(engine::ui::PointerCancelEvent& e) {
  ReleasePreviewPointer(e.PointerId());
  e.StopPropagation();
}

void LessonScreenView::ReleasePreviewPointer(int pointerId) {
  if (pointerId >= 0 && previewViewport_ && previewViewport_->HasPointerCapture(pointerId)) {
    previewViewport_->ReleasePointer(pointerId);
  }
  if (pointerId == previewPointer_) previewPointer_ = -1;
  previewPanning_ = false;
}

void LessonScreenView::OnPreviewWheel(engine::ui::WheelEvent& e) {
  // A positive wheel delta zooms out by the same factor as the minus button, and a negative one
  // zooms in.
  ZoomPreviewBy(e.Delta().y > 0 ? kZoomOutStep : kZoomStep);
  e.StopPropagation();
}

void LessonScreenView::OnPreviewBackdropDown(engine::ui::PointerDownEvent& e) {
  // The callback sits on the overlay and can also receive presses that began on its children.
  // Comparing the target limits closing to the bare area around the viewport and the toolbar.
  if (e.Target() != previewOverlay_.get()) return;
  HideLinkPreview();
  e.StopPropagation();
}

}  // namespace velmora
