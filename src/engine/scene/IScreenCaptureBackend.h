#pragma once

#include <memory>

namespace engine {

class Texture2D;

// What the renderer offers screen capture: the desktop renderer implements it
// by reading back its frame buffer.
class IScreenCaptureBackend {
 public:
  virtual ~IScreenCaptureBackend() = default;
  // The frame drawn last, as large as the screen, bottom row first; null
  // when nothing was drawn yet. The caller may keep and change the texture.
  virtual std::shared_ptr<Texture2D> CaptureFrame() = 0;
};

}  // namespace engine
