/*
 * Keeps the on state and the check mark in step. Changes pass through SetIsOnWithoutNotify, so the
 * mark is already right when listeners run. A refused Press returns false.
 */
#include "engine/ui/canvas/Toggle.h"

namespace engine::canvas {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged_.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  RefreshCheckMark();
}

void Toggle::SetCheckMark(std::shared_ptr<Graphic> graphic) {
  checkMark_ = std::move(graphic);
  RefreshCheckMark();
}

void Toggle::RefreshCheckMark() {
  if (checkMark_) checkMark_->SetEnabled(isOn_);
}

bool Toggle::Press() {
  if (!CanOperate()) return false;
  SetIsOn(!isOn_);
  return true;
}

}  // namespace engine::canvas
