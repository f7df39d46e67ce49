#pragma once

#include "engine/core/Container.h"

namespace velmora {

// The loading overlay, one instance over the status panel's busy panel.
class OverlayServicesInstaller {
 public:
  explicit OverlayServicesInstaller(engine::Container& container) : container_(container) {}
  void InstallBindings();

 private:
  engine::Container& container_;
};

}  // namespace velmora
