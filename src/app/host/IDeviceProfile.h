#pragma once

namespace velmora {

// What kind of device the application runs on. Optional: where it is not
// bound, callers treat the device as a desktop with a wide screen.
class IDeviceProfile {
 public:
  virtual ~IDeviceProfile() = default;
  virtual bool IsHandheld() = 0;
  virtual bool IsNarrowScreen() = 0;
};

}  // namespace velmora
