#include "engine/scene/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/ColliderMath.h"
#include "engine/scene/MeshFilter.h"

namespace engine {

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
  mesh_ = std::move(mesh);
  ShapeChanged();
}

void MeshCollider::OnAttached() {
  if (!mesh_) {
    if (auto filter = GameObjectPtr()->GetComponent<MeshFilter>()) mesh_ = filter->GetSharedMesh();
  }
  Collider::OnAttached();
}

Bounds MeshCollider::GetBounds() const {
  auto transform = GetTransform();
  if (!mesh_ || !transform) return Bounds(transform ? transform->GetPosition() : Vector3(), Vector3::Zero());
  return mesh_->GetBounds().Transformed(transform->LocalToWorldMatrix());
}

bool MeshCollider::GetLocalRayBox(LocalRayBox& out) const {
  const GameObject* owner = GameObjectPtr();
  if (!mesh_ || !owner) return false;
  out.worldToLocal = owner->transform().WorldToLocalMatrix();
  // The mesh's walk starts at its tree's root box, in the space RaycastShape
  // takes the ray into below.
  auto root = mesh_->RaycastBounds();
  out.never = !root;
  out.box = root.value_or(Aabb{});
  return true;
}

bool MeshCollider::RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  const GameObject* owner = GameObjectPtr();
  if (!mesh_ || !owner) return false;
  const Matrix4x4& toLocal = owner->transform().WorldToLocalMatrix();
  // An unnormalised local direction keeps the ray parameter a world distance;
  // front faces are judged in local space, where a mirroring scale does not
  // turn the triangles inside out.
  auto found = mesh_->Raycast(toLocal.MultiplyPoint3x4(ray.origin), toLocal.MultiplyVector(ray.direction),
                              maxDistance);
  if (!found) return false;
  hit.distance = found->distance;
  hit.point = ray.GetPoint(found->distance);
  hit.normal = collider_math::WorldNormal(toLocal, found->normal);
  hit.triangleIndex = found->triangleIndex;
  hit.barycentricCoordinate = found->barycentric;
  return true;
}

std::shared_ptr<Component> MeshCollider::Clone() const {
  auto copy = std::make_shared<MeshCollider>();
  CopyColliderTo(*copy);
  copy->mesh_ = mesh_;
  return copy;
}

}  // namespace engine
