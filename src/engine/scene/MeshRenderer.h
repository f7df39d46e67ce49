#pragma once

#include "engine/scene/Renderer.h"

namespace engine {

// Draws the mesh of its object's MeshFilter with one material per sub-mesh.
class MeshRenderer final : public Renderer {
 public:
  std::shared_ptr<Component> Clone() const override;

 protected:
  std::optional<Bounds> LocalBounds() const override;
};

}  // namespace engine
