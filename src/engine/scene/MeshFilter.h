#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/scene/Mesh.h"

namespace engine {

// Holds the mesh its object's MeshRenderer draws. GetMesh gives the object
// its own copy of the shared mesh on first access ("<name> Instance").
class MeshFilter final : public Component {
 public:
  const std::shared_ptr<Mesh>& GetSharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh);
  const std::shared_ptr<Mesh>& GetMesh();
  void SetMesh(std::shared_ptr<Mesh> mesh) { SetSharedMesh(std::move(mesh)); }

  std::shared_ptr<Component> Clone() const override;

 private:
  std::shared_ptr<Mesh> mesh_;
  const Mesh* instance_ = nullptr;
};

}  // namespace engine
