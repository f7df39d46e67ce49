#include "engine/scene/Bvh.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Aabb::Enter(Vector3 origin, Vector3 inverseDirection, float tMax) const {
  float tMin = 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::isinf(inverseDirection[axis])) {
      // Parallel to the slab: inside it (edges included) or never.
      if (origin[axis] < min[axis] || origin[axis] > max[axis]) return -1.0f;
      continue;
    }
    float t1 = (min[axis] - origin[axis]) * inverseDirection[axis];
    float t2 = (max[axis] - origin[axis]) * inverseDirection[axis];
    tMin = std::fmax(tMin, std::fmin(t1, t2));
    tMax = std::fmin(tMax, std::fmax(t1, t2));
  }
  return tMin <= tMax ? tMin : -1.0f;
}

void Bvh::Build(const std::vector<Aabb>& itemBoxes) {
  nodes_.clear();
  items_.clear();
  if (itemBoxes.empty()) return;
  items_.resize(itemBoxes.size());
  std::vector<Vector3> centres(itemBoxes.size());
  for (std::uint32_t i = 0; i < itemBoxes.size(); ++i) {
    items_[i] = i;
    centres[i] = itemBoxes[i].Center();
  }
  nodes_.reserve(itemBoxes.size() / 2 + 2);
  nodes_.push_back({{}, 0, static_cast<std::uint32_t>(itemBoxes.size())});
  nodes_.push_back({});  // unused: the root's children start the next line
  Split(0, itemBoxes, centres);
}

void Bvh::Split(std::uint32_t nodeIndex, const std::vector<Aabb>& boxes, std::vector<Vector3>& centres) {
  // The depth stays below the traversal stack's 64 entries: median splits
  // halve the item count, so 2^60 items would be needed to reach it.
  Node node = nodes_[nodeIndex];
  Aabb box, centreBox;
  for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
    box.Grow(boxes[items_[i]]);
    centreBox.Grow(centres[items_[i]]);
  }
  nodes_[nodeIndex].box = box;
  if (node.count <= 4) return;
  Vector3 extent = centreBox.max - centreBox.min;
  int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
  auto begin = items_.begin() + node.first;
  auto middle = begin + node.count / 2;
  std::nth_element(begin, middle, begin + node.count,
                   [&](std::uint32_t a, std::uint32_t b) { return centres[a][axis] < centres[b][axis]; });
  std::uint32_t leftCount = node.count / 2;
  auto children = static_cast<std::uint32_t>(nodes_.size());
  nodes_.push_back({{}, node.first, leftCount});
  nodes_.push_back({{}, node.first + leftCount, node.count - leftCount});
  nodes_[nodeIndex].first = children;
  nodes_[nodeIndex].count = 0;
  Split(children, boxes, centres);
  Split(children + 1, boxes, centres);
}

void Bvh::Refit(const std::vector<Aabb>& itemBoxes) {
  // Children always come after their parent, so a backward pass sees both
  // children of a node before the node.
  for (std::size_t n = nodes_.size(); n-- > 0;) {
    if (n == 1) continue;  // the unused node after the root
    Node& node = nodes_[n];
    Aabb box;
    if (node.count > 0) {
      for (std::uint32_t i = node.first; i < node.first + node.count; ++i) box.Grow(itemBoxes[items_[i]]);
    } else {
      box.Grow(nodes_[node.first].box);
      box.Grow(nodes_[node.first + 1].box);
    }
    node.box = box;
  }
}

}  // namespace engine
