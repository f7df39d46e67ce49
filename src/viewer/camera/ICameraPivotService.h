#pragma once

namespace velmora {

// Which transform the orbit camera turns around in object-pivot mode.
class ICameraPivotService {
 public:
  virtual ~ICameraPivotService() = default;
};

}  // namespace velmora
