/*
 * Makes sprites from a texture rectangle and derives their box in world units from pixel sizes.
 */
#include "engine/scene/Sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
  if (!texture) return nullptr;
  // The pivot arrives as a fraction of the rect and is stored in pixels.
  Vector2 pivotPixels(pivot.x * rect.width, pivot.y * rect.height);
  return std::make_shared<Sprite>(std::move(texture), rect, pivotPixels, pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f);
}

Sprite::Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivotPixels, float pixelsPerUnit)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivotPixels), pixelsPerUnit_(pixelsPerUnit) {}

Bounds Sprite::GetBounds() const {
  Vector2 size = rect_.Size() / pixelsPerUnit_;
  // The pivot is the origin of the box: a 64 x 32 rect with pivot (32, 0) at 100 pixels per unit
  // has its centre at (0, 0.16).
  Vector2 centre = (rect_.Size() * 0.5f - pivot_) / pixelsPerUnit_;
  return Bounds(Vector3(centre.x, centre.y, 0.0f), Vector3(size.x, size.y, 0.0f));
}

}  // namespace engine
