/*
 * Shared collider behaviour: joining and leaving the physics world, and the checks around a
 * shape's ray test. Raycast validates the query, lets the derived RaycastShape find the hit, then
 * fills in the collider.
 */
#include "engine/scene/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/PhysicsWorld.h"

namespace engine {

std::shared_ptr<Transform> RaycastHit::GetTransform() const { return collider ? collider->GetTransform() : nullptr; }

std::shared_ptr<GameObject> RaycastHit::GetGameObject() const {
  return collider ? collider->GetGameObject() : nullptr;
}

// Repeats the removal in OnDestroying, so the world keeps no raw pointer to a collider that dies
// without that call.
Collider::~Collider() { PhysicsWorld::Instance().Remove(this); }

int Collider::GetLayer() const {
  auto* owner = GameObjectPtr();
  return owner ? owner->GetLayer() : 0;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  // The negated comparison also rejects a NaN distance.
  if (!GameObjectPtr() || ray.direction.SqrMagnitude() < 1e-12f || !(maxDistance >= 0.0f)) return false;
  // A local result leaves the caller's hit untouched on a miss.
  RaycastHit found;
  if (!RaycastShape(ray, maxDistance, found)) return false;
  found.collider = std::const_pointer_cast<Collider>(SharedFrom(this));
  hit = std::move(found);
  return true;
}

void Collider::ShapeChanged() const { PhysicsWorld::Instance().MarkBoundsStale(); }

void Collider::CopyColliderTo(Collider& copy) const {
  copy.SetEnabled(IsEnabled());
  copy.trigger_ = trigger_;
}

void Collider::OnAttached() {
  GetTransform()->SetNotifyWorldChanged(true);
  PhysicsWorld::Instance().Add(this);
}

void Collider::OnDestroying() { PhysicsWorld::Instance().Remove(this); }

}  // namespace engine
