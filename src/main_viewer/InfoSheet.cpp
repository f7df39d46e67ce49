/*
 * Lets pointer events on the information panel resize it, and switches it between folded and
 * unfolded. A press on the handle or top strip captures the pointer and notes the starting
 * position and height; moves then set an inline height within the limits, and release or loss of
 * capture ends the drag. The collapsed state lives in the panel's style class, not in a field. The
 * panel must be attached before the callbacks are bound.
 */
#include "main_viewer/InfoSheet.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/VisualElement.h"
#include "ui/layout/ScreenShape.h"

namespace velmora {

using engine::ui::Length;
using engine::ui::StyleKeyword;

// The callback is run without a test for emptiness, so it must hold a function.
InfoSheet::InfoSheet(std::function<void()> layoutChanged) : layoutChanged_(std::move(layoutChanged)) {}

// Unbind works on the panel held at that moment, so call it before attaching a different one, or
// the old panel keeps its callbacks.
void InfoSheet::Attach(std::shared_ptr<engine::ui::VisualElement> panel,
                       std::shared_ptr<engine::ui::VisualElement> handle,
                       std::shared_ptr<engine::ui::VisualElement> collapseButton) {
  panel_ = std::move(panel);
  handle_ = std::move(handle);
  collapseButton_ = std::move(collapseButton);
}

void InfoSheet::Bind() {
  if (!panel_) return;
  panel_->RegisterCallback(this, &InfoSheet::OnPointerDown);
  panel_->RegisterCallback(this, &InfoSheet::OnPointerMove);
  panel_->RegisterCallback(this, &InfoSheet::OnPointerUp);
  panel_->RegisterCallback(this, &InfoSheet::OnCaptureOut);
}

void InfoSheet::Unbind() {
  if (!panel_) return;
  panel_->UnregisterCallback(this, &InfoSheet::OnPointerDown);
  panel_->UnregisterCallback(this, &InfoSheet::OnPointerMove);
  panel_->UnregisterCallback(this, &InfoSheet::OnPointerUp);
  panel_->UnregisterCallback(this, &InfoSheet::OnCaptureOut);
}

float InfoSheet::CollapsedHeight() const {
  if (ScreenShape::IsLandscape()) return kCollapsedLandscape;
  return ScreenShape::IsNearSquare() ? kCollapsedNearSquare : kCollapsedPortrait;
}

float InfoSheet::ExpandedHeight() const {
  if (ScreenShape::IsLandscape()) return kExpandedLandscape;
  return ScreenShape::IsNearSquare() ? kExpandedNearSquare : kExpandedPortrait;
}

float InfoSheet::HeightCap() const {
  const bool landscape = ScreenShape::IsLandscape();
  const float screenHeight = static_cast<float>(engine::Screen::Height());
  // In landscape, a screen height of 800 gives min(560, 464) = 464, while a height of 200 gives
  // 116, which the next line raises to the collapsed 118. That keeps the lower bound of the drag's
  // clamp from exceeding the upper one.
  float cap = std::min(landscape ? kCapLandscape : kCapOther, (landscape ? kShareLandscape : kShareOther) * screenHeight);
  return std::max(cap, CollapsedHeight());
}

bool InfoSheet::IsCollapsed() const { return panel_ && panel_->ClassListContains(kCollapsedClass); }

void InfoSheet::SetCollapsed(bool collapsed) {
  if (!panel_) return;
  panel_->EnableInClassList(kCollapsedClass, collapsed);
  if (collapsed) {
    panel_->Style().height = CollapsedHeight();
  } else {
    // Dropping the inline height gives the choice back to the style sheets.
    panel_->Style().height = StyleKeyword::Null;
  }
  layoutChanged_();
}

void InfoSheet::OnPointerDown(engine::ui::PointerDownEvent& event) {
  if (!panel_ || !handle_) return;
  auto* target = event.Target();
  if (collapseButton_ && target && collapseButton_->Contains(target)) return;
  const auto bound = panel_->WorldBound();
  const engine::Vector2 p = event.Position();
  const bool onHandle = target && handle_->Contains(target);
  const bool inGrabStrip = p.x >= bound.x && p.x < bound.x + bound.width && p.y >= bound.y && p.y < bound.y + kGrabStrip;
  if (!onHandle && !inGrabStrip) return;
  pointer_ = event.PointerId();
  startY_ = p.y;
  float height = panel_->ResolvedHeight();
  // A panel without a usable resolved height would spoil the drag's arithmetic, so the nominal
  // height for its state stands in.
  if (!std::isfinite(height) || height <= 0) height = IsCollapsed() ? CollapsedHeight() : ExpandedHeight();
  startHeight_ = height;
  dragging_ = true;
  moved_ = false;
  if (panel_->GetPanel()) panel_->CapturePointer(pointer_);
}

void InfoSheet::OnPointerMove(engine::ui::PointerMoveEvent& event) {
  if (!dragging_ || event.PointerId() != pointer_ || !panel_) return;
  const float moved = event.Position().y - startY_;
  // The threshold applies until it is first passed; afterwards small movements count too, even
  // back near the start.
  if (!moved_ && std::abs(moved) < kDragThreshold) return;
  moved_ = true;
  const float collapsed = CollapsedHeight();
  // Screen y grows downwards, so dragging up enlarges the sheet: from 300, a move of -50 asks for
  // 350.
  const float height = std::clamp(startHeight_ - moved, collapsed, HeightCap());
  panel_->Style().height = Length::Pixels(height);
  panel_->EnableInClassList(kCollapsedClass, height <= collapsed + 1);
  layoutChanged_();
  event.StopPropagation();
}

void InfoSheet::OnPointerUp(engine::ui::PointerUpEvent& event) {
  if (!dragging_ || event.PointerId() != pointer_) return;
  const bool moved = moved_;
  dragging_ = false;
  // The drag is already marked as ended here, but the pointer id is still needed for the release
  // and is cleared after it.
  if (panel_ && panel_->HasPointerCapture(pointer_)) panel_->ReleasePointer(pointer_);
  pointer_ = -1;
  // A press that never became a drag travels on, so other handlers can treat it as a tap.
  if (moved) event.StopPropagation();
}

void InfoSheet::OnCaptureOut(engine::ui::PointerCaptureOutEvent&) {
  dragging_ = false;
  pointer_ = -1;
}

}  // namespace velmora
