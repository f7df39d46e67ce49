/*
 * Keeps a mesh shared until GetMesh swaps in a private copy, which later calls return unchanged.
 */
#include "engine/scene/MeshFilter.h"

namespace engine {

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
  mesh_ = std::move(mesh);
  instance_ = nullptr;
}

const std::shared_ptr<Mesh>& MeshFilter::GetMesh() {
  if (mesh_ && mesh_.get() != instance_) {
    auto copy = std::make_shared<Mesh>(*mesh_);
    copy->SetName(mesh_->GetName() + " Instance");
    mesh_ = std::move(copy);
    instance_ = mesh_.get();
  }
  return mesh_;
}

std::shared_ptr<Component> MeshFilter::Clone() const {
  auto copy = std::make_shared<MeshFilter>();
  // The clone's instance_ stays null, so its first GetMesh copies the mesh again.
  copy->mesh_ = mesh_;
  return copy;
}

}  // namespace engine
