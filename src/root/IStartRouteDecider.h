#pragma once

#include "engine/core/Task.h"
#include "root/StartRouteDecision.h"

namespace velmora {

// Chooses the first screen of a start from the settings and the configuration.
class IStartRouteDecider {
 public:
  virtual ~IStartRouteDecider() = default;
  // `online`: the start has a backend (the banner service is asked only then).
  virtual engine::Task<StartRouteDecision> DecideAsync(bool online) = 0;
};

}  // namespace velmora
