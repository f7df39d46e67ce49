#pragma once

namespace velmora {

// Whether clicks in the 3D view pick objects.
class IPickingSwitch {
 public:
  virtual ~IPickingSwitch() = default;
};

}  // namespace velmora
