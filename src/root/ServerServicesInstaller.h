#pragma once

#include "engine/core/Container.h"

namespace velmora {

// The server services of the full application (single instances): the
// backend addresses (preferences over the deployment's defaults), the
// country lookups and region, the server choice, the JSON client, the backend
// and application clients, the session store, the browser sign-ins and the
// operating system they open the browser through, the banner clients, the
// application configuration with the sections' configuration it feeds, and
// the start-route decider.
class ServerServicesInstaller {
 public:
  explicit ServerServicesInstaller(engine::Container& container) : container_(container) {}
  void InstallBindings();

 private:
  engine::Container& container_;
};

}  // namespace velmora
