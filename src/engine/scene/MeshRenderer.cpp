/*
 * Takes local bounds from the mesh of the object's MeshFilter and leaves copying to the base
 * class.
 */
#include "engine/scene/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/scene/MeshFilter.h"

namespace engine {

std::optional<Bounds> MeshRenderer::LocalBounds() const {
  auto* owner = GameObjectPtr();
  auto filter = owner ? owner->GetComponent<MeshFilter>() : nullptr;
  // Without an object, a filter or a mesh there are no bounds.
  if (!filter || !filter->GetSharedMesh()) return std::nullopt;
  return filter->GetSharedMesh()->GetBounds();
}

std::shared_ptr<Component> MeshRenderer::Clone() const {
  auto copy = std::make_shared<MeshRenderer>();
  CopyRendererTo(*copy);
  return copy;
}

}  // namespace engine
