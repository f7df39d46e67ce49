#pragma once

#include "engine/core/Container.h"

namespace velmora {

// The stand-alone viewer's binding of the viewer-state service: under all
// its interfaces and itself, created at start, with the component that
// drives its initialisation, per-frame autosave, focus saves and disposal.
namespace ViewerStateBindings {

void Install(engine::Container& container);

}  // namespace ViewerStateBindings

}  // namespace velmora
