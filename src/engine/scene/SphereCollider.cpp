/*
 * Places a sphere in the world and tests rays against it. WorldSphere works out centre and radius
 * afresh on each call, and both GetBounds and RaycastShape use it, so the box and the ray test
 * agree.
 */
#include "engine/scene/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

void SphereCollider::SetCenter(Vector3 center) {
  center_ = center;
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

std::pair<Vector3, float> SphereCollider::WorldSphere() const {
  auto transform = GetTransform();
  if (!transform) return {center_, std::fabs(radius_)};
  Vector3 scale = transform->GetLossyScale();
  // Mirrored axes count by their size: radius 0.5 under scale (1, -3, 2) gives 1.5.
  float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  return {transform->TransformPoint(center_), std::fabs(radius_) * largest};
}

Bounds SphereCollider::GetBounds() const {
  auto [centre, radius] = WorldSphere();
  return Bounds(centre, Vector3::One() * (2.0f * radius));
}

bool SphereCollider::RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  auto [centre, radius] = WorldSphere();
  Vector3 offset = ray.origin - centre;
  float b = Vector3::Dot(offset, ray.direction);
  float c = offset.SqrMagnitude() - radius * radius;
  // Starting inside is no hit; a sphere behind the origin neither.
  if (c <= 0.0f || b > 0.0f) return false;
  // For a unit direction the hits solve t*t + 2*b*t + c = 0. From (0,0,-5) along +Z at a sphere of
  // radius 0.5 round the origin, b = -5, c = 24.75, the discriminant is 0.25 and the nearer root
  // is 4.5.
  float discriminant = b * b - c;
  if (discriminant < 0.0f) return false;
  float t = -b - std::sqrt(discriminant);
  if (t < 0.0f || t > maxDistance) return false;
  hit.distance = t;
  hit.point = ray.GetPoint(t);
  hit.normal = (hit.point - centre).Normalized();
  return true;
}

std::shared_ptr<Component> SphereCollider::Clone() const {
  auto copy = std::make_shared<SphereCollider>();
  CopyColliderTo(*copy);
  copy->center_ = center_;
  copy->radius_ = radius_;
  return copy;
}

}  // namespace engine
