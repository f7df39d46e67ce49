/*
 * Turns a vertical drag on the panel into a fold or unfold. A press inside the panel records the
 * start height and the pointer, moves of that same pointer are measured against it, and the
 * release clears the state. The change happens during the move, not at the release, and ends the
 * gesture, so one press folds or unfolds at most once. Attach has to come before Bind, as the
 * callbacks are registered on the attached panel.
 */
#include "main_viewer/BottomPanelDrag.h"

#include <cmath>

#include "engine/ui/Panel.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/VisualElement.h"
#include "main_viewer/AnimatedPopup.h"
#include "main_viewer/InfoSheet.h"

namespace velmora {

BottomPanelDrag::BottomPanelDrag(std::function<void()> layoutChanged) : layoutChanged_(std::move(layoutChanged)) {}

void BottomPanelDrag::Attach(std::shared_ptr<engine::ui::VisualElement> panel,
                             std::shared_ptr<engine::ui::VisualElement> content,
                             std::shared_ptr<engine::ui::VisualElement> companion,
                             std::shared_ptr<engine::ui::VisualElement> infoPanel) {
  panel_ = std::move(panel);
  content_ = std::move(content);
  companion_ = std::move(companion);
  infoPanel_ = std::move(infoPanel);
}

void BottomPanelDrag::Bind() {
  if (!panel_) return;
  panel_->RegisterCallback(this, &BottomPanelDrag::OnPointerDown);
  panel_->RegisterCallback(this, &BottomPanelDrag::OnPointerMove);
  panel_->RegisterCallback(this, &BottomPanelDrag::OnPointerUp);
}

// Works on the panel attached at this moment, so it has to run before Attach puts in another one;
// otherwise the old panel keeps its callbacks to this object.
void BottomPanelDrag::Unbind() {
  if (!panel_) return;
  panel_->UnregisterCallback(this, &BottomPanelDrag::OnPointerDown);
  panel_->UnregisterCallback(this, &BottomPanelDrag::OnPointerMove);
  panel_->UnregisterCallback(this, &BottomPanelDrag::OnPointerUp);
}

void BottomPanelDrag::Collapse(bool collapse) {
  collapsed_ = collapse;
  AnimatedPopup::Show(content_.get(), !collapse);
  if (panel_) panel_->EnableInClassList(kCollapsedClass, collapse);
  if (companion_) companion_->EnableInClassList(kCollapsedCompanionClass, collapse);
  if (infoPanel_) infoPanel_->EnableInClassList(kInfoLiftedClass, collapse);
  // Called without a check, so the constructor needs a callable function: an empty std::function
  // would throw here. It also runs when the state was already the requested one.
  layoutChanged_();
}

void BottomPanelDrag::OnPointerDown(engine::ui::PointerDownEvent& event) {
  if (!panel_) return;
  const auto bound = panel_->WorldBound();
  const engine::Vector2 p = event.Position();
  if (!(p.x >= bound.x && p.x < bound.x + bound.width && p.y >= bound.y && p.y < bound.y + bound.height)) return;
  startY_ = p.y;
  pointer_ = event.PointerId();
  pressed_ = true;
  moved_ = false;
}

void BottomPanelDrag::OnPointerMove(engine::ui::PointerMoveEvent& event) {
  if (!pressed_ || event.PointerId() != pointer_ || !panel_) return;
  const float moved = event.Position().y - startY_;
  if (!moved_) {
    // Below the threshold the pointer is not captured, so a press that hardly moves stays an
    // ordinary click for the controls inside the panel.
    if (std::abs(moved) < InfoSheet::kDragThreshold) return;
    moved_ = true;
    if (panel_->GetPanel()) panel_->CapturePointer(pointer_);
  }
  // y grows downwards. With a press at 600, an open panel folds once y passes 630 and a folded one
  // opens once y drops below 570; exactly 30 either way does nothing.
  const bool collapse = !collapsed_ && moved > kCollapseDistance;
  const bool expand = collapsed_ && moved < -kCollapseDistance;
  if (!collapse && !expand) return;
  // When only expand holds, collapse is false, so this one call serves both directions.
  Collapse(collapse);
  if (panel_->HasPointerCapture(pointer_)) panel_->ReleasePointer(pointer_);
  pressed_ = false;
  pointer_ = -1;
  event.StopPropagation();
}

void BottomPanelDrag::OnPointerUp(engine::ui::PointerUpEvent& event) {
  if (event.PointerId() != pointer_) return;
  if (panel_ && panel_->HasPointerCapture(pointer_)) panel_->ReleasePointer(pointer_);
  pressed_ = false;
  pointer_ = -1;
}

}  // namespace velmora
