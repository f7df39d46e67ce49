/*
 * Works out a widget's size from its anchors and the parent's size, recursively up the hierarchy.
 * A parent without a RectTransform counts as size zero, leaving just the size delta.
 */
#include "engine/ui/canvas/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::canvas {

RectTransform* RectTransform::ParentRect() const {
  auto transform = GetTransform();
  auto parent = transform ? transform->GetParent() : nullptr;
  auto* object = parent ? parent->GameObjectPtr() : nullptr;
  return object ? object->GetComponent<RectTransform>().get() : nullptr;
}

Vector2 RectTransform::Size() const {
  Vector2 span = anchorMax_ - anchorMin_;
  Vector2 parent = ParentRect() ? ParentRect()->Size() : Vector2{0, 0};
  // Anchors 0 to 1 in a parent 200 wide with a delta of -20 give 180.
  return {sizeDelta_.x + span.x * parent.x, sizeDelta_.y + span.y * parent.y};
}

Rect RectTransform::GetRect() const {
  Vector2 size = Size();
  return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Vector2 parent = ParentRect() ? ParentRect()->Size() : Vector2{0, 0};
  // The inverse of Size: asking for 180 in that parent stores -20.
  if (axis == Axis::Horizontal) sizeDelta_.x = size - (anchorMax_.x - anchorMin_.x) * parent.x;
  else sizeDelta_.y = size - (anchorMax_.y - anchorMin_.y) * parent.y;
}

}  // namespace engine::canvas
