#pragma once

#include <memory>

#include "engine/scene/Collider.h"
#include "engine/scene/Mesh.h"

namespace engine {

// The triangles of a mesh, hit exactly (front faces only). Without a mesh
// of its own it takes its object's MeshFilter mesh when attached. Changing
// the mesh's data afterwards needs SetSharedMesh again for the world box to
// follow, as in the engine.
class MeshCollider final : public Collider {
 public:
  const std::shared_ptr<Mesh>& GetSharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh);

  Bounds GetBounds() const override;
  bool GetLocalRayBox(LocalRayBox& out) const override;
  std::shared_ptr<Component> Clone() const override;

 protected:
  bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
  void OnAttached() override;

 private:
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
