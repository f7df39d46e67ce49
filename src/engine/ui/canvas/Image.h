/*
 * Holds a canvas picture: a shared texture and an aspect flag. Each SetTexture raises the
 * revision, even for the texture already held, so a renderer following the revision looks again.
 */
#pragma once

#include <memory>

#include "engine/ui/canvas/Graphic.h"

namespace engine {
class Texture2D;
}

namespace engine::canvas {

// A picture on a canvas.
class Image : public Graphic {
 public:
  const std::shared_ptr<Texture2D>& Texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture2D> texture) {
    texture_ = std::move(texture);
    SetAllDirty();
  }
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

 private:
  std::shared_ptr<Texture2D> texture_;
  bool preserveAspect_ = false;
};

}  // namespace engine::canvas
