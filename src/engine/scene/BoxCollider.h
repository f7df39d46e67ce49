#pragma once

#include "engine/scene/Collider.h"

namespace engine {

// A box in its object's space: centre and size (1 x 1 x 1 by default).
class BoxCollider final : public Collider {
 public:
  Vector3 GetCenter() const { return center_; }
  void SetCenter(Vector3 center);
  Vector3 GetSize() const { return size_; }
  void SetSize(Vector3 size);

  Bounds GetBounds() const override;
  std::shared_ptr<Component> Clone() const override;

 protected:
  bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

 private:
  Vector3 center_;
  Vector3 size_ = Vector3::One();
};

}  // namespace engine
