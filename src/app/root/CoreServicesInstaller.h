#pragma once

#include "engine/core/Container.h"

namespace velmora {

// The core services of the full application, in binding order. Each is one
// instance for the whole container, built by constructor injection.
class CoreServicesInstaller {
 public:
  explicit CoreServicesInstaller(engine::Container& container) : container_(container) {}
  void InstallBindings();

 private:
  engine::Container& container_;
};

}  // namespace velmora
