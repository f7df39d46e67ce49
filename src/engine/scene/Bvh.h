#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Vector3.h"

namespace engine {

// An axis-aligned box by its corners (the form the trees work with).
struct Aabb {
  Vector3 min{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
              std::numeric_limits<float>::infinity()};
  Vector3 max{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
              -std::numeric_limits<float>::infinity()};

  void Grow(Vector3 p) {
    min = Vector3::Min(min, p);
    max = Vector3::Max(max, p);
  }
  void Grow(const Aabb& b) {
    min = Vector3::Min(min, b.min);
    max = Vector3::Max(max, b.max);
  }
  bool Valid() const { return min.x <= max.x && min.y <= max.y && min.z <= max.z; }
  Vector3 Center() const { return (min + max) * 0.5f; }
  // Where the ray (origin, 1 / direction) enters the box within [0, tMax],
  // or a negative value when it misses.
  float Enter(Vector3 origin, Vector3 inverseDirection, float tMax) const;
  // The same for a ray parallel to none of the axes (no component of
  // inverseDirection infinite), without the tests for parallel slabs.
  float EnterOblique(Vector3 origin, Vector3 inverseDirection, float tMax) const {
    float tMin = 0.0f;
    float t1 = (min.x - origin.x) * inverseDirection.x, t2 = (max.x - origin.x) * inverseDirection.x;
    tMin = std::fmax(tMin, std::fmin(t1, t2));
    tMax = std::fmin(tMax, std::fmax(t1, t2));
    t1 = (min.y - origin.y) * inverseDirection.y;
    t2 = (max.y - origin.y) * inverseDirection.y;
    tMin = std::fmax(tMin, std::fmin(t1, t2));
    tMax = std::fmin(tMax, std::fmax(t1, t2));
    t1 = (min.z - origin.z) * inverseDirection.z;
    t2 = (max.z - origin.z) * inverseDirection.z;
    tMin = std::fmax(tMin, std::fmin(t1, t2));
    tMax = std::fmin(tMax, std::fmax(t1, t2));
    return tMin <= tMax ? tMin : -1.0f;
  }
};

// A bounding volume hierarchy over items given by their boxes: the ray-cast
// acceleration of one mesh (items are triangles) and of the physics world
// (items are colliders). Built by splitting the largest axis of the item
// centres at the median; leaves hold up to four items. Refit updates the
// boxes of an unchanged item set after the items moved.
class Bvh {
 public:
  void Build(const std::vector<Aabb>& itemBoxes);
  void Refit(const std::vector<Aabb>& itemBoxes);
  bool Empty() const { return nodes_.empty(); }
  std::size_t ItemCount() const { return items_.size(); }

  // Walks the tree along a ray, nearer nodes first, and calls
  // `hitItem(item, tMax)` for every item whose box the ray meets before
  // tMax; the callback shortens tMax when it finds a nearer hit (for a
  // nearest-hit query) or leaves it alone (to collect every hit). With
  // `itemBoxes` (the boxes the tree was built from) an item of a leaf is
  // visited only when the ray meets its own box before tMax too.
  template <class HitItem>
  void Raycast(Vector3 origin, Vector3 direction, float tMax, HitItem&& hitItem,
               const std::vector<Aabb>* itemBoxes = nullptr) const;

 private:
  struct Node {
    Aabb box;
    // Leaf: first item in items_ and count > 0. Inner: children at
    // `first` and `first + 1`, count == 0.
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };
  void Split(std::uint32_t nodeIndex, const std::vector<Aabb>& boxes, std::vector<Vector3>& centres);

  std::vector<Node> nodes_;
  std::vector<std::uint32_t> items_;
};

template <class HitItem>
void Bvh::Raycast(Vector3 origin, Vector3 direction, float tMax, HitItem&& hitItem,
                  const std::vector<Aabb>* itemBoxes) const {
  if (nodes_.empty()) return;
  auto inverse = [](float d) { return d != 0.0f ? 1.0f / d : std::numeric_limits<float>::infinity(); };
  Vector3 inverseDirection(inverse(direction.x), inverse(direction.y), inverse(direction.z));
  const bool oblique =
      !std::isinf(inverseDirection.x) && !std::isinf(inverseDirection.y) && !std::isinf(inverseDirection.z);
  auto enter = [&](const Aabb& box, float limit) {
    return oblique ? box.EnterOblique(origin, inverseDirection, limit) : box.Enter(origin, inverseDirection, limit);
  };
  std::uint32_t stack[64];
  int top = 0;
  if (enter(nodes_[0].box, tMax) < 0.0f) return;
  stack[top++] = 0;
  while (top > 0) {
    const Node& node = nodes_[stack[--top]];
    if (node.count > 0) {
      for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
        if (itemBoxes != nullptr && enter((*itemBoxes)[items_[i]], tMax) < 0.0f) continue;
        hitItem(items_[i], tMax);
      }
      continue;
    }
    std::uint32_t a = node.first, b = node.first + 1;
    float ta = enter(nodes_[a].box, tMax);
    float tb = enter(nodes_[b].box, tMax);
    if (ta >= 0.0f && tb >= 0.0f) {
      // The farther child waits on the stack; the nearer is walked first.
      if (ta > tb) std::swap(a, b);
      stack[top++] = b;
      stack[top++] = a;
    } else if (ta >= 0.0f) {
      stack[top++] = a;
    } else if (tb >= 0.0f) {
      stack[top++] = b;
    }
  }
}

}  // namespace engine
