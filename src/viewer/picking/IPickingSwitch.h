#pragma once

namespace velmora {

// Whether clicks in the 3D view pick at all (true at start). Screens that
// own the pointer for a while switch it off.
class IPickingSwitch {
 public:
  virtual ~IPickingSwitch() = default;
  virtual bool IsPickingEnabled() = 0;
  virtual void SetPickingEnabled(bool enabled) = 0;
};

}  // namespace velmora
