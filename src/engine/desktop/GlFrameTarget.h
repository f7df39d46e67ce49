#pragma once

#include <memory>

#include "engine/desktop/GlApi.h"
#include "engine/scene/IScreenCaptureBackend.h"

namespace engine {

// The off-screen frame the renderer draws into: a colour and depth buffer as
// large as the window's drawable area. Each frame is drawn here, then copied
// to the window and presented, so the frame drawn last stays readable until
// the next one is drawn: screen capture reads it back from here, whatever
// the window system does with its own buffers after presenting.
class GlFrameTarget final : public IScreenCaptureBackend {
 public:
  GlFrameTarget() = default;
  GlFrameTarget(const GlFrameTarget&) = delete;
  GlFrameTarget& operator=(const GlFrameTarget&) = delete;
  ~GlFrameTarget() override;

  // Makes the buffers `width` x `height` (at least 1 x 1), keeping them when
  // they already are; binds the frame for drawing. False when the driver
  // refuses the buffers.
  bool Begin(int width, int height);
  // Marks the frame complete (readable by CaptureFrame).
  void End() { hasFrame_ = true; }
  // Copies the frame to the window's own frame buffer (0), whose drawable
  // size is given, and leaves that bound.
  void PresentTo(int windowWidth, int windowHeight) const;
  // Frees the GL objects (the context must be current); captures answer null
  // afterwards.
  void Release();

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool HasFrame() const { return hasFrame_; }

  // The last complete frame, RGBA8 bottom row first; null before the first.
  std::shared_ptr<Texture2D> CaptureFrame() override;

 private:
  GLuint framebuffer_ = 0;
  GLuint colour_ = 0;
  GLuint depth_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool hasFrame_ = false;
};

}  // namespace engine
