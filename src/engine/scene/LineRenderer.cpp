/*
 * Keeps a line's points and works out the box that encloses them, widened by the line's thickness.
 * Points are stored as given; the object's matrix is applied to the box, and only when the line is
 * not in world space.
 */
#include "engine/scene/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

// A negative count is taken as 0, since the cast would make it a huge size.
void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<std::size_t>(std::max(0, count))); }

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) return {};
  return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= PositionCount()) return;
  positions_[static_cast<std::size_t>(index)] = position;
}

Bounds LineRenderer::GetBounds() const {
  auto transform = GetTransform();
  if (positions_.empty() || !transform) return Bounds(transform ? transform->GetPosition() : Vector3(), {});
  // Starts at the first point, so the box does not take in the origin for a line far from it.
  Bounds box(positions_[0], Vector3::Zero());
  for (const auto& p : positions_) box.Encapsulate(p);
  // Half of the wider end: widths 1 and 3 with multiplier 2 give 3 * 2 * 0.5 = 3. The absolute
  // values keep a negative width from shrinking the box.
  float halfWidth = std::max(std::fabs(startWidth_), std::fabs(endWidth_)) * std::fabs(widthMultiplier_) * 0.5f;
  box.extents += Vector3(halfWidth, halfWidth, halfWidth);
  return useWorldSpace_ ? box : box.Transformed(transform->LocalToWorldMatrix());
}

// Fields are copied by hand, so a new one must be added here or clones will keep its default.
std::shared_ptr<Component> LineRenderer::Clone() const {
  auto copy = std::make_shared<LineRenderer>();
  CopyRendererTo(*copy);
  copy->positions_ = positions_;
  copy->useWorldSpace_ = useWorldSpace_;
  copy->loop_ = loop_;
  copy->startWidth_ = startWidth_;
  copy->endWidth_ = endWidth_;
  copy->widthMultiplier_ = widthMultiplier_;
  copy->startColor_ = startColor_;
  copy->endColor_ = endColor_;
  copy->capVertices_ = capVertices_;
  copy->cornerVertices_ = cornerVertices_;
  return copy;
}

}  // namespace engine
