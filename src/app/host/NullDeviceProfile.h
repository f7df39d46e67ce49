#pragma once

#include "app/host/IDeviceProfile.h"

namespace velmora {

// The stand-alone viewer's device: a desktop with a wide screen.
class NullDeviceProfile final : public IDeviceProfile {
 public:
  bool IsHandheld() override { return false; }
  bool IsNarrowScreen() override { return false; }
};

}  // namespace velmora
