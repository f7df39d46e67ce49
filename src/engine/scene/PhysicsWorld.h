#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ray.h"
#include "engine/scene/Bvh.h"

namespace engine {

class Collider;
class Transform;

// Every attached collider of the process and a tree over their world
// boxes. The tree is rebuilt lazily at the next query after colliders were
// added or removed, and refitted after a collider's transform (or an
// ancestor's) or shape changed; enabled flags, active states and layers are
// tested per collider during a query, so switching them costs nothing.
class PhysicsWorld {
 public:
  static PhysicsWorld& Instance();

  void Add(Collider* collider);
  void Remove(Collider* collider);
  void MarkBoundsStale() { refit_ = true; }
  std::size_t ColliderCount() const { return colliders_.size(); }

  // Calls `visit(collider, tMax)` for each collider whose box the ray meets
  // before tMax, nearer boxes first; the visitor may lower tMax.
  template <class Visit>
  void Raycast(const Ray& ray, float maxDistance, Visit&& visit) {
    Refresh();
    tree_.Raycast(
        ray.origin, ray.direction, maxDistance, [&](std::uint32_t item, float& tMax) { visit(*colliders_[item], tMax); },
        &boxes_);
  }

  // The same for a nearest-hit query: colliders in the order the ray enters
  // their boxes, until a box is entered beyond tMax.
  template <class Visit>
  void RaycastNearestFirst(const Ray& ray, float maxDistance, Visit&& visit) {
    Refresh();
    tree_.RaycastNearestFirst(
        ray.origin, ray.direction, maxDistance, [&](std::uint32_t item, float& tMax) { visit(*colliders_[item], tMax); },
        boxes_);
  }

  bool QueriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

 private:
  PhysicsWorld();
  void Refresh();
  static void OnTransformChanged(Transform& transform);

  std::vector<Collider*> colliders_;
  std::vector<Aabb> boxes_;
  Bvh tree_;
  bool rebuild_ = false;
  bool refit_ = false;
  bool queriesHitTriggers_ = true;
};

}  // namespace engine
