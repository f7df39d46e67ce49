#pragma once

#include <memory>

#include "engine/core/MonoBehaviour.h"

namespace velmora {

// Marks a part of the model that the transparent display mode ghosted while
// it is enabled; other services (the highlight variants) leave such parts
// alone. It carries no data.
class GhostMarker : public engine::Behaviour {
 public:
  // The object is ghosted: it has a GhostMarker that is enabled.
  static bool IsGhosted(const engine::GameObject& object) {
    auto marker = object.GetComponent<GhostMarker>();
    return marker && marker->IsEnabled();
  }
};

}  // namespace velmora
