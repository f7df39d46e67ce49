/*
 * Ray casts and bounds for a box whose centre and size are kept in its object's space. Both
 * setters call ShapeChanged, which marks the physics world's bounds stale. Rays are taken into
 * local space and clipped against three slabs, so rotation and scale need no separate handling.
 */
#include "engine/scene/BoxCollider.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/scene/ColliderMath.h"

namespace engine {

void BoxCollider::SetCenter(Vector3 center) {
  center_ = center;
  ShapeChanged();
}

void BoxCollider::SetSize(Vector3 size) {
  size_ = size;
  ShapeChanged();
}

Bounds BoxCollider::GetBounds() const {
  Bounds local(center_, Vector3(std::fabs(size_.x), std::fabs(size_.y), std::fabs(size_.z)));
  auto transform = GetTransform();
  return transform ? local.Transformed(transform->LocalToWorldMatrix()) : local;
}

bool BoxCollider::RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  auto transform = GetTransform();
  if (!transform) return false;
  const Matrix4x4& toLocal = transform->WorldToLocalMatrix();
  // The direction is not normalised in local space, so t stays a world distance.
  Vector3 origin = toLocal.MultiplyPoint3x4(ray.origin);
  Vector3 direction = toLocal.MultiplyVector(ray.direction);
  Vector3 half(std::fabs(size_.x) * 0.5f, std::fabs(size_.y) * 0.5f, std::fabs(size_.z) * 0.5f);
  Vector3 lo = center_ - half, hi = center_ + half;
  float tEnter = -Mathf::Infinity, tExit = Mathf::Infinity;
  int enterAxis = -1;
  for (int axis = 0; axis < 3; ++axis) {
    // Parallel to this slab: the ray misses outright or the slab sets no limit, and the division
    // below is avoided.
    if (std::fabs(direction[axis]) < 1e-20f) {
      if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return false;
      continue;
    }
    float t1 = (lo[axis] - origin[axis]) / direction[axis];
    float t2 = (hi[axis] - origin[axis]) / direction[axis];
    if (t1 > t2) std::swap(t1, t2);
    // The latest entry over the axes is where the ray enters the box, and its axis gives the face.
    // From z = -5 along +z, a unit box at the origin gives t1 = 4.5 and t2 = 5.5.
    if (t1 > tEnter) {
      tEnter = t1;
      enterAxis = axis;
    }
    tExit = std::fmin(tExit, t2);
  }
  // Starting inside (or behind the box) is no hit.
  if (enterAxis < 0 || tEnter > tExit || tEnter < 0.0f || tEnter > maxDistance) return false;
  Vector3 localNormal;
  // The entered face looks against the ray: travel along +z gives local normal -z.
  localNormal[enterAxis] = direction[enterAxis] > 0.0f ? -1.0f : 1.0f;
  hit.distance = tEnter;
  hit.point = ray.GetPoint(tEnter);
  hit.normal = collider_math::WorldNormal(toLocal, localNormal);
  return true;
}

std::shared_ptr<Component> BoxCollider::Clone() const {
  auto copy = std::make_shared<BoxCollider>();
  CopyColliderTo(*copy);
  copy->center_ = center_;
  copy->size_ = size_;
  return copy;
}

}  // namespace engine
