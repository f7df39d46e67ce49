#pragma once

#include <memory>

#include "ui/screens/ScreenRecord.h"

namespace velmora {

// Builds a screen pair from its registration: an inactive object under the UI
// host with the UI document of its layout, the view and the presenter. Throws
// when the screen cannot be built (the partly built object is destroyed).
class IScreenFactory {
 public:
  virtual ~IScreenFactory() = default;
  virtual ScreenRecord Create(const std::shared_ptr<const ScreenRegistration>& registration) = 0;
};

}  // namespace velmora
