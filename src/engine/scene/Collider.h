#pragma once

#include <cstddef>
#include <optional>

#include "engine/core/Bounds.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ray.h"
#include "engine/scene/Bvh.h"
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

  // A box in the shape's own space that Raycast tests before anything else:
  // a ray that, taken into that space by worldToLocal (MultiplyPoint3x4 and
  // MultiplyVector), does not enter the box within maxDistance hits nothing.
  // `never`: no ray can hit the shape. The physics world keeps these boxes
  // side by side, so that it turns such rays away without reading the
  // collider.
  struct LocalRayBox {
    Matrix4x4 worldToLocal;
    Aabb box;
    bool never = false;
  };
  // False when the shape has no such box.
  virtual bool GetLocalRayBox(LocalRayBox& /*out*/) const { return false; }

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
