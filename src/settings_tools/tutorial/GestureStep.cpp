/*
 * Turns each input frame into a weighted, non-negative amount for one gesture and shows the
 * running total's share of the target in the view. Enter clears the total and sets up the view
 * before the step's first input.
 */
#include "settings_tools/tutorial/GestureStep.h"

#include <cmath>

#include "settings_tools/tutorial/TutorialView.h"

namespace velmora {

GestureStep::GestureStep(Kind kind, std::shared_ptr<TutorialView> view) : kind_(kind), view_(std::move(view)) {}

float GestureStep::Amount(Kind kind, const InputFrame& frame) {
  switch (kind) {
    case Kind::Rotate: return frame.OrbitDelta().Magnitude();
    case Kind::Pan: return 2.0f * frame.PanDelta().Magnitude();
    case Kind::Zoom: return 10.0f * std::abs(frame.ZoomDelta());
  }
  return 0.0f;
}

float GestureStep::Target(Kind kind) { return kind == Kind::Rotate ? 500.0f : 100.0f; }

void GestureStep::Enter() {
  total_ = 0.0f;
  if (!engine::IsAlive(view_)) return;
  view_->SetTutorialStep(static_cast<int>(kind_));
  view_->ShowTutorialPanel();
}

void GestureStep::HandleInput(const InputFrame& frame) {
  total_ += Amount(kind_, frame);
  // For Rotate a total of 250 passes 250 / 500 = 0.5; a total beyond the target passes more than
  // 1, which SetProgress clamps.
  if (engine::IsAlive(view_)) view_->SetProgress(total_ / Target(kind_));
}

}  // namespace velmora
