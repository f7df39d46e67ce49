#pragma once

#include "engine/core/Container.h"

namespace velmora {

// The core services of the full application, in binding order: the screen
// list, navigation, UI host, screen and panel factories, status panel,
// logging, analytics, localization, loading tips, settings, theme and JSON
// records. Each is one instance for the whole container, built by constructor
// injection; the localization service is built when installation ends.
class CoreServicesInstaller {
 public:
  explicit CoreServicesInstaller(engine::Container& container) : container_(container) {}
  void InstallBindings();

 private:
  engine::Container& container_;
};

}  // namespace velmora
