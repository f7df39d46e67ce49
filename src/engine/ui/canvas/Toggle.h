#pragma once

#include <memory>

#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/canvas/ListenerEvent.h"
#include "engine/ui/canvas/Selectable.h"

namespace engine::canvas {

// A canvas check box: IsOn, OnValueChanged, and a check mark graphic that is
// enabled exactly while it is on.
class Toggle : public Selectable {
 public:
  bool IsOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  ListenerEvent<bool>& OnValueChanged() { return onValueChanged_; }
  const std::shared_ptr<Graphic>& CheckMark() const { return checkMark_; }
  void SetCheckMark(std::shared_ptr<Graphic> graphic);
  // A click: inverts the value when it can be operated.
  bool Press();

 private:
  void RefreshCheckMark();

  bool isOn_ = false;
  std::shared_ptr<Graphic> checkMark_;
  ListenerEvent<bool> onValueChanged_;
};

}  // namespace engine::canvas
