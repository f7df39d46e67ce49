/*
 * Holds what a sprite is drawn with: a shared sprite, a tint and two mirror flags. The sprite and
 * the flags decide the local box, the tint does not, and a clone takes over all four.
 */
#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Sprite.h"

namespace engine {

// Draws a sprite in its object's XY plane, tinted by a colour.
class SpriteRenderer final : public Renderer {
 public:
  const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool FlipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool FlipY() const { return flipY_; }
  void SetFlipY(bool flip) { flipY_ = flip; }

  std::shared_ptr<Component> Clone() const override;

 protected:
  std::optional<Bounds> LocalBounds() const override;

 private:
  // Null until SetSprite gives one; without it LocalBounds is empty.
  std::shared_ptr<Sprite> sprite_;
  Color color_ = Color::White();
  bool flipX_ = false;
  bool flipY_ = false;
};

}  // namespace engine
