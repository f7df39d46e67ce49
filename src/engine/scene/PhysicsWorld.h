#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ray.h"
#include "engine/scene/Bvh.h"
#include "engine/scene/Collider.h"

namespace engine {

class Transform;

// Every attached collider of the process and a tree over their world
// boxes. The tree is rebuilt lazily at the next query after colliders were
// added or removed, and refitted after a collider's transform (or an
// ancestor's) or shape changed; enabled flags, active states and layers are
// tested per collider during a query, so switching them costs nothing.
// Beside each box it keeps the collider's local ray box (see
// Collider::GetLocalRayBox), taken at the collider's first test after a
// refresh or a change of any mesh: a ray that misses it is turned away
// without reading the collider, its object or its mesh.
class PhysicsWorld {
 public:
  static PhysicsWorld& Instance();

  void Add(Collider* collider);
  void Remove(Collider* collider);
  void MarkBoundsStale() { refit_ = true; }
  std::size_t ColliderCount() const { return colliders_.size(); }

  // Calls `visit(collider, tMax)` for each collider whose box the ray meets
  // before tMax, nearer boxes first, leaving out those whose local ray box
  // it misses; the visitor may lower tMax.
  template <class Visit>
  void Raycast(const Ray& ray, float maxDistance, Visit&& visit) {
    Refresh();
    tree_.Raycast(
        ray.origin, ray.direction, maxDistance, [&](std::uint32_t item, float& tMax) {
          if (MayHit(item, ray, tMax)) visit(*colliders_[item], tMax);
        },
        &slotBoxes_);
  }

  // The same for a nearest-hit query: colliders in the order the ray enters
  // their boxes, until a box is entered beyond tMax.
  template <class Visit>
  void RaycastNearestFirst(const Ray& ray, float maxDistance, Visit&& visit) {
    Refresh();
    tree_.RaycastNearestFirst(
        ray.origin, ray.direction, maxDistance, [&](std::uint32_t item, float& tMax) {
          if (MayHit(item, ray, tMax)) visit(*colliders_[item], tMax);
        },
        slotBoxes_);
  }

  bool QueriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

 private:
  struct LocalBox {
    Collider::LocalRayBox local;
    std::uint64_t stamp = 0;  // taken at stamp_; stale when they differ
    bool known = false;       // the collider gave one
  };

  PhysicsWorld();
  void Refresh();
  // Whether the ray can hit collider `item` within tMax as far as its local
  // ray box tells.
  bool MayHit(std::uint32_t item, const Ray& ray, float tMax) {
    LocalBox& entry = localBoxes_[item];
    if (entry.stamp != stamp_) {
      entry.stamp = stamp_;
      entry.known = colliders_[item]->GetLocalRayBox(entry.local);
    }
    if (!entry.known) return true;
    if (entry.local.never) return false;
    const detail::RayBoxes local(entry.local.worldToLocal.MultiplyPoint3x4(ray.origin),
                                 entry.local.worldToLocal.MultiplyVector(ray.direction));
    return local.Enter(entry.local.box, tMax) >= 0.0f;
  }
  static void OnTransformChanged(Transform& transform);

  std::vector<Collider*> colliders_;
  std::vector<Aabb> boxes_;      // by collider
  std::vector<Aabb> slotBoxes_;  // by the tree's slots
  std::vector<LocalBox> localBoxes_;
  std::uint64_t stamp_ = 1;
  std::uint64_t meshChanges_ = 0;
  Bvh tree_;
  bool rebuild_ = false;
  bool refit_ = false;
  bool queriesHitTriggers_ = true;
};

}  // namespace engine
