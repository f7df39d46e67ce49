#pragma once

#include <cstddef>
#include <optional>

#include "engine/core/Bounds.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ray.h"
#include "engine/scene/RaycastHit.h"

namespace engine {

class PhysicsWorld;

// A shape that ray casts can hit. Colliders on inactive objects and
// disabled colliders are never hit; the object's layer decides which
// layer masks see it. A ray that starts inside a box or sphere does not
// hit it, and mesh colliders are hit on the front faces of their
// triangles only (the engine's rules).
class Collider : public Behaviour {
 public:
  ~Collider() override;

  bool IsTrigger() const { return trigger_; }
  void SetIsTrigger(bool trigger) { trigger_ = trigger; }
  int GetLayer() const;

  // The world-space box round the shape.
  virtual Bounds GetBounds() const = 0;
  // Casts against this collider alone (its enabled flag and layer aside).
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

 protected:
  // Fills the geometric fields of `hit` (not the collider) when the ray,
  // whose direction has unit length, meets the shape within maxDistance.
  virtual bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;
  // The shape's size or place changed: the physics world refreshes its box.
  void ShapeChanged() const;
  void CopyColliderTo(Collider& copy) const;

  void OnAttached() override;
  void OnDestroying() override;

 private:
  friend class PhysicsWorld;
  std::size_t worldIndex_ = static_cast<std::size_t>(-1);
  bool trigger_ = false;
};

}  // namespace engine
