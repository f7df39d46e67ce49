#pragma once

#include "engine/core/Container.h"

namespace velmora {

// One group of bindings that a composition root installs as a step of its
// own; the root binds each step it ran under this contract.
class IInstallerStep {
 public:
  virtual ~IInstallerStep() = default;
  virtual void Install(engine::Container& container) = 0;
};

}  // namespace velmora
