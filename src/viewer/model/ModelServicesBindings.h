#pragma once

#include "engine/core/Container.h"

namespace velmora {

// The 3D viewer's model services that the scene load sequence works with:
// the registry of the loaded structures (also the registrar of a new load),
// the instantiator of the part templates and the content id's asset keys.
// Single instances; a composition root installs them beside the scene
// services.
namespace ModelServicesBindings {

void Install(engine::Container& container);

}  // namespace ModelServicesBindings

}  // namespace velmora
