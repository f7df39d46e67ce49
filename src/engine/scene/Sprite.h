#pragma once

#include <memory>
#include <string>

#include "engine/core/Bounds.h"
#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Texture2D.h"

namespace engine {

// A rectangle of a texture drawn as a flat picture: `pixelsPerUnit` texture
// pixels make one world unit, and the pivot (given 0..1 over the rectangle,
// kept in pixels) is the picture's origin.
class Sprite : public Object {
 public:
  // A sprite over `rect` of `texture`; a missing texture gives null.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100.0f);

  Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivotPixels, float pixelsPerUnit);

  const std::shared_ptr<Texture2D>& GetTexture() const { return texture_; }
  const Rect& GetRect() const { return rect_; }
  // The pivot in pixels from the rectangle's lower left corner.
  Vector2 GetPivot() const { return pivot_; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  // The picture's box in its own space (z has no depth).
  Bounds GetBounds() const;

 private:
  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
};

}  // namespace engine
