#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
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
// boxes of an unchanged item set after the items moved. A walk is bound by
// memory more than by arithmetic: the two children of a node share one
// cache line, and a walk fetches ahead what the children it keeps will read.
class Bvh {
 public:
  // At most 2^31 items.
  void Build(const std::vector<Aabb>& itemBoxes);
  void Refit(const std::vector<Aabb>& itemBoxes);
  bool Empty() const { return nodes_.empty(); }
  // The box round every item; the first box a walk tests (not empty only).
  const Aabb& RootBox() const { return nodes_.front().box; }
  std::size_t ItemCount() const { return items_.size(); }
  // The items in the order the leaves hold them: the item at each slot.
  const std::vector<std::uint32_t>& ItemsBySlot() const { return items_; }

  // Walks the tree along a ray, nearer nodes first, and calls
  // `hitItem(item, tMax)` for every item whose box the ray meets before
  // tMax; the callback shortens tMax when it finds a nearer hit (for a
  // nearest-hit query) or leaves it alone (to collect every hit). With
  // `slotBoxes` (the boxes the tree was built from, in slot order: see
  // ItemsBySlot, so that a leaf's boxes lie side by side) an item of a leaf
  // is visited only when the ray meets its own box before tMax too.
  template <class HitItem>
  void Raycast(Vector3 origin, Vector3 direction, float tMax, HitItem&& hitItem,
               const std::vector<Aabb>* slotBoxes = nullptr) const;
  // The same walk, calling `hitItem(slot, tMax)` with the item's slot (see
  // ItemsBySlot), so that the caller can keep its items' data in leaf order.
  // `slotData`, when given, is the caller's per-slot array that hitSlot
  // reads: it is fetched ahead for the leaves the walk will open.
  template <class HitSlot, class SlotData = char>
  void RaycastSlots(Vector3 origin, Vector3 direction, float tMax, HitSlot&& hitSlot,
                    const SlotData* slotData = nullptr) const;
  // The same walk for a nearest-hit query over costly items: the items are
  // visited strictly in the order the ray enters their boxes (`slotBoxes`,
  // in slot order),
  // and the walk ends at the first box entered beyond tMax. Equal entries
  // go in item order.
  template <class HitItem>
  void RaycastNearestFirst(Vector3 origin, Vector3 direction, float tMax, HitItem&& hitItem,
                           const std::vector<Aabb>& slotBoxes) const;

 private:
  struct Node {
    Aabb box;
    // Leaf: first item in items_ and count > 0. Inner: children at
    // `first` and `first + 1`, count == 0.
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };
  // Node storage on cache-line boundaries. The root sits alone with an
  // unused node after it, so that every pair of children starts a line.
  template <class T>
  struct LineAllocator {
    using value_type = T;
    static constexpr std::align_val_t line{64};
    LineAllocator() = default;
    template <class U>
    LineAllocator(const LineAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), line)); }
    void deallocate(T* p, std::size_t) { ::operator delete(p, line); }
    bool operator==(const LineAllocator&) const { return true; }
  };
  static_assert(sizeof(Node) * 2 == 64, "a pair of children fills one cache line");

  void Split(std::uint32_t nodeIndex, const std::vector<Aabb>& boxes, std::vector<Vector3>& centres);
  template <bool BySlot, class Hit, class SlotData>
  void Walk(Vector3 origin, Vector3 direction, float tMax, Hit&& hit, const std::vector<Aabb>* slotBoxes,
            const SlotData* slotData) const;
  // Starts loading what walking into `child` reads first.
  template <class SlotData>
  void FetchAhead(const Node& child, const SlotData* slotData) const {
    if (child.count == 0) {
      __builtin_prefetch(&nodes_[child.first]);
    } else if (slotData != nullptr) {
      __builtin_prefetch(slotData + child.first);
      __builtin_prefetch(slotData + child.first + child.count - 1);
    }
  }

  std::vector<Node, LineAllocator<Node>> nodes_;
  std::vector<std::uint32_t> items_;
};

namespace detail {

// Enters boxes along one ray, with the parallel-slab tests only when needed.
class RayBoxes {
 public:
  explicit RayBoxes(Vector3 origin, Vector3 direction) : origin_(origin) {
    auto inverse = [](float d) { return d != 0.0f ? 1.0f / d : std::numeric_limits<float>::infinity(); };
    inverseDirection_ = Vector3(inverse(direction.x), inverse(direction.y), inverse(direction.z));
    oblique_ =
        !std::isinf(inverseDirection_.x) && !std::isinf(inverseDirection_.y) && !std::isinf(inverseDirection_.z);
  }
  float Enter(const Aabb& box, float tMax) const {
    return oblique_ ? box.EnterOblique(origin_, inverseDirection_, tMax) : box.Enter(origin_, inverseDirection_, tMax);
  }

 private:
  Vector3 origin_;
  Vector3 inverseDirection_;
  bool oblique_ = false;
};

}  // namespace detail

template <class HitItem>
void Bvh::RaycastNearestFirst(Vector3 origin, Vector3 direction, float tMax, HitItem&& hitItem,
                              const std::vector<Aabb>& slotBoxes) const {
  if (nodes_.empty()) return;
  const detail::RayBoxes boxes(origin, direction);
  // A min-heap of what waits, each as one key ordered by the entry
  // distance, then items before nodes, then index: the bits of a
  // non-negative float order as the float does (+0.0f folds a -0 in), and
  // every node and item is pushed at most once, so keys never tie.
  constexpr std::uint64_t nodeFlag = 1u << 31;
  auto key = [](float t, std::uint32_t index, bool item) {
    std::uint32_t bits;
    const float entry = t + 0.0f;
    std::memcpy(&bits, &entry, sizeof bits);
    return (static_cast<std::uint64_t>(bits) << 32) | (item ? 0u : nodeFlag) | index;
  };
  auto entryOf = [](std::uint64_t pending) {
    const auto bits = static_cast<std::uint32_t>(pending >> 32);
    float t;
    std::memcpy(&t, &bits, sizeof t);
    return t;
  };
  // The heap's storage is kept for the thread's next query.
  thread_local std::vector<std::uint64_t> spare;
  std::vector<std::uint64_t> heap = std::move(spare);
  heap.clear();
  auto push = [&](std::uint64_t pending) {
    heap.push_back(pending);
    std::push_heap(heap.begin(), heap.end(), std::greater<>());
  };
  if (float t = boxes.Enter(nodes_[0].box, tMax); t >= 0.0f) push(key(t, 0, false));
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), std::greater<>());
    const std::uint64_t next = heap.back();
    heap.pop_back();
    if (entryOf(next) > tMax) break;
    const auto index = static_cast<std::uint32_t>(next & (nodeFlag - 1));
    if ((next & nodeFlag) == 0) {
      hitItem(index, tMax);
      continue;
    }
    const Node& node = nodes_[index];
    if (node.count > 0) {
      for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
        if (float t = boxes.Enter(slotBoxes[i], tMax); t >= 0.0f) push(key(t, items_[i], true));
      }
    } else {
      for (std::uint32_t child = node.first; child < node.first + 2; ++child) {
        if (float t = boxes.Enter(nodes_[child].box, tMax); t >= 0.0f) push(key(t, child, false));
      }
    }
  }
  spare = std::move(heap);
}

template <class HitItem>
void Bvh::Raycast(Vector3 origin, Vector3 direction, float tMax, HitItem&& hitItem,
                  const std::vector<Aabb>* slotBoxes) const {
  Walk<false>(origin, direction, tMax, hitItem, slotBoxes, static_cast<const char*>(nullptr));
}

template <class HitSlot, class SlotData>
void Bvh::RaycastSlots(Vector3 origin, Vector3 direction, float tMax, HitSlot&& hitSlot,
                       const SlotData* slotData) const {
  Walk<true>(origin, direction, tMax, hitSlot, nullptr, slotData);
}

template <bool BySlot, class Hit, class SlotData>
void Bvh::Walk(Vector3 origin, Vector3 direction, float tMax, Hit&& hitItem, const std::vector<Aabb>* slotBoxes,
               const SlotData* slotData) const {
  if (nodes_.empty()) return;
  const detail::RayBoxes boxes(origin, direction);
  auto enter = [&](const Aabb& box, float limit) { return boxes.Enter(box, limit); };
  std::uint32_t stack[64];
  int top = 0;
  if (enter(nodes_[0].box, tMax) < 0.0f) return;
  stack[top++] = 0;
  while (top > 0) {
    const Node& node = nodes_[stack[--top]];
    if (node.count > 0) {
      for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
        if (slotBoxes != nullptr && enter((*slotBoxes)[i], tMax) < 0.0f) continue;
        hitItem(BySlot ? i : items_[i], tMax);
      }
      continue;
    }
    std::uint32_t a = node.first, b = node.first + 1;
    float ta = enter(nodes_[a].box, tMax);
    float tb = enter(nodes_[b].box, tMax);
    if (ta >= 0.0f) FetchAhead(nodes_[a], slotData);
    if (tb >= 0.0f) FetchAhead(nodes_[b], slotData);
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
