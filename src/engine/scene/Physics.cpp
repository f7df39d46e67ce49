/*
 * Answers ray queries by walking the PhysicsWorld's tree and filtering each collider it offers
 * before testing its exact shape. The nearest-hit query shrinks the search distance as it finds
 * hits, while the queries for several hits gather them at full distance and sort them afterwards.
 * The trigger rule is resolved once per query, before the walk starts.
 */
#include "engine/scene/Physics.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/scene/Collider.h"
#include "engine/scene/PhysicsWorld.h"

namespace engine {

namespace {

bool Counts(const Collider& collider, int layerMask, bool hitTriggers) {
  const GameObject* owner = collider.GameObjectPtr();
  if (!owner || collider.IsDestroyed() || !collider.IsEnabled() || !owner->ActiveInHierarchy()) return false;
  int layer = owner->GetLayer();
  // The range check keeps the shift defined. With DefaultRaycastLayers, an object on layer 2 gives
  // the bit 4, which that mask lacks, so it is refused.
  if (layer < 0 || layer >= 32 || (layerMask & (1 << layer)) == 0) return false;
  return hitTriggers || !collider.IsTrigger();
}

bool HitTriggers(QueryTriggerInteraction triggers) {
  if (triggers == QueryTriggerInteraction::UseGlobal) return PhysicsWorld::Instance().QueriesHitTriggers();
  return triggers == QueryTriggerInteraction::Collide;
}

bool Usable(const Ray& ray, float maxDistance) {
  // The length is squared, so directions shorter than about 1e-6 are refused. A NaN distance fails
  // the comparison as well.
  return ray.direction.SqrMagnitude() > 1e-12f && maxDistance >= 0.0f;
}

// Every counted hit, nearest first.
std::vector<RaycastHit> CollectHits(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  if (!Usable(ray, maxDistance)) return hits;
  bool withTriggers = HitTriggers(triggers);
  // tMax is left alone here; lowering it would make the walk drop farther colliders that belong in
  // the list.
  PhysicsWorld::Instance().Raycast(ray, maxDistance, [&](Collider& collider, float& /*tMax*/) {
    RaycastHit hit;
    if (Counts(collider, layerMask, withTriggers) && collider.Raycast(ray, hit, maxDistance)) {
      hits.push_back(std::move(hit));
    }
  });
  std::sort(hits.begin(), hits.end(),
            [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  if (!Usable(ray, maxDistance)) return false;
  bool withTriggers = HitTriggers(triggers);
  bool found = false;
  // The caller's hit is written only when a candidate is accepted, so a miss leaves it as it was.
  PhysicsWorld::Instance().RaycastNearestFirst(ray, maxDistance, [&](Collider& collider, float& tMax) {
    RaycastHit candidate;
    if (!Counts(collider, layerMask, withTriggers) || !collider.Raycast(ray, candidate, tMax)) return;
    // Ties keep the first found: the walk goes in the order boxes are entered.
    if (found && candidate.distance >= hit.distance) return;
    // Later colliders are tested only up to this distance, and the walk can end at the first box
    // entered beyond it.
    tMax = candidate.distance;
    hit = std::move(candidate);
    found = true;
  });
  return found;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  RaycastHit hit;
  return Raycast(ray, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
  return CollectHits(ray, maxDistance, layerMask, triggers);
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers) {
  auto hits = CollectHits(ray, maxDistance, layerMask, triggers);
  // Cutting after the sort keeps the nearest hits: with five hits and room for three, the two
  // farthest are dropped.
  std::size_t count = std::min(hits.size(), results.size());
  std::move(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(count), results.begin());
  return static_cast<int>(count);
}

bool Physics::QueriesHitTriggers() { return PhysicsWorld::Instance().QueriesHitTriggers(); }

void Physics::SetQueriesHitTriggers(bool hit) { PhysicsWorld::Instance().SetQueriesHitTriggers(hit); }

}  // namespace engine
