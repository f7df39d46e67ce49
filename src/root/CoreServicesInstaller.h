#pragma once

#include "engine/core/Container.h"

namespace velmora {

// The core services of the full application, in binding order: the screen
// list, navigation, UI host, screen and panel factories, status panel,
// logging, analytics, localization, loading tips, settings, theme and JSON
// records. Each is one instance for the whole container, built by constructor
// injection; the localization service is built when installation ends.
//
// With `withTelemetry` (the full application) analytics go through the
// telemetry service with its usage-time tracker (on an object of its own,
// made at start), and the support reports and the gallery's sources are
// bound too; otherwise analytics send nothing.
class CoreServicesInstaller {
 public:
  explicit CoreServicesInstaller(engine::Container& container, bool withTelemetry = false)
      : container_(container), withTelemetry_(withTelemetry) {}
  void InstallBindings();

 private:
  engine::Container& container_;
  bool withTelemetry_;
};

}  // namespace velmora
