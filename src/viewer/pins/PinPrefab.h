#pragma once

#include <memory>

#include "engine/scene/Prefab.h"

namespace velmora {

// The built-in pin: a root tagged as a marker with its leader line, its
// billboard and a small collider round the dot, a dot child with the dot
// sprite and a head child (a small sphere where the pin meets the surface).
namespace PinPrefab {

std::shared_ptr<engine::Prefab> Build();

}  // namespace PinPrefab

}  // namespace velmora
