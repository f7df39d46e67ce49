#pragma once

#include "engine/scene/Collider.h"

namespace engine {

// A sphere in its object's space: centre and radius (0.5 by default). It
// stays a sphere under non-uniform scale, scaled by the largest axis.
class SphereCollider final : public Collider {
 public:
  Vector3 GetCenter() const { return center_; }
  void SetCenter(Vector3 center);
  float GetRadius() const { return radius_; }
  void SetRadius(float radius);

  Bounds GetBounds() const override;
  std::shared_ptr<Component> Clone() const override;

 protected:
  bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

 private:
  // World centre and radius.
  std::pair<Vector3, float> WorldSphere() const;

  Vector3 center_;
  float radius_ = 0.5f;
};

}  // namespace engine
