/*
 * Gives a sprite renderer's box in its own space, mirrored by the flips, and clones the renderer
 * while sharing its sprite.
 */
#include "engine/scene/SpriteRenderer.h"

namespace engine {

std::optional<Bounds> SpriteRenderer::LocalBounds() const {
  if (!sprite_) return std::nullopt;
  Bounds bounds = sprite_->GetBounds();
  // The pivot is the origin, so a flip negates the centre and keeps the size: centre x 0.3 becomes
  // -0.3.
  if (flipX_) bounds.center.x = -bounds.center.x;
  if (flipY_) bounds.center.y = -bounds.center.y;
  return bounds;
}

std::shared_ptr<Component> SpriteRenderer::Clone() const {
  auto copy = std::make_shared<SpriteRenderer>();
  CopyRendererTo(*copy);
  copy->sprite_ = sprite_;
  copy->color_ = color_;
  copy->flipX_ = flipX_;
  copy->flipY_ = flipY_;
  return copy;
}

}  // namespace engine
