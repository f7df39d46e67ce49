#pragma once

#include <memory>

#include "ui/screens/PanelHandle.h"
#include "ui/screens/ScreenRegistration.h"

namespace velmora {

// Builds a stand-alone panel from its registration, on the panels' layer
// above every screen, outside the navigation history. Throws when it cannot.
class IPanelFactory {
 public:
  virtual ~IPanelFactory() = default;
  virtual std::shared_ptr<PanelHandle> Create(const std::shared_ptr<const ScreenRegistration>& registration) = 0;
};

}  // namespace velmora
