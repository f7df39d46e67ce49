/*
 * Holds the flag that the pick dispatcher and the double click detector consult on each click.
 */
#pragma once

#include "viewer/picking/IPickingSwitch.h"

namespace velmora {

class PickingSwitch : public IPickingSwitch {
 public:
  bool IsPickingEnabled() override { return enabled_; }
  void SetPickingEnabled(bool enabled) override { enabled_ = enabled; }

 private:
  bool enabled_ = true;
};

}  // namespace velmora
