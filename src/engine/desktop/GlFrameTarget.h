#pragma once

#include <functional>
#include <memory>

#include "engine/desktop/GlApi.h"
#include "engine/scene/IScreenCaptureBackend.h"

namespace engine {

// Screen capture of the window's frame. Each frame is drawn straight into the
// window's back buffer and presented from there, so no copy of it is made on
// the way to the screen. A capture taken after the frame was drawn and before
// it was presented (the end-of-frame coroutines) reads the back buffer; one
// taken after presenting, when the window system no longer keeps the frame,
// has the frame drawn again into an off-screen colour and depth buffer of the
// same size and reads that. The engine changes nothing between frames, so the
// picture drawn again is the picture presented.
class GlFrameTarget final : public IScreenCaptureBackend {
 public:
  // Draws the whole frame (3D view and UI) into the bound frame buffer of
  // `width` x `height` pixels.
  using DrawFunction = std::function<void(int width, int height)>;

  explicit GlFrameTarget(DrawFunction draw) : draw_(std::move(draw)) {}
  GlFrameTarget(const GlFrameTarget&) = delete;
  GlFrameTarget& operator=(const GlFrameTarget&) = delete;
  ~GlFrameTarget() override;

  // A frame of `width` x `height` pixels (at least 1 x 1) was drawn into the
  // window's back buffer and is not presented yet.
  void Drawn(int width, int height);
  // The back buffer was presented; its content is no longer the frame.
  void Presented() { inBackBuffer_ = false; }
  // Frees the GL objects (the context must be current); captures answer null
  // afterwards.
  void Release();

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool HasFrame() const { return hasFrame_; }

  // The last complete frame, RGBA8 bottom row first, every pixel opaque (as
  // the window shows it); null before the first.
  std::shared_ptr<Texture2D> CaptureFrame() override;

 private:
  // Makes the off-screen buffers as large as the frame (keeping them when
  // they already are) and binds them for drawing. False when the driver
  // refuses them.
  bool BindOffScreen();

  DrawFunction draw_;
  GLuint framebuffer_ = 0;
  GLuint colour_ = 0;
  GLuint depth_ = 0;
  int bufferWidth_ = 0;
  int bufferHeight_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool hasFrame_ = false;
  bool inBackBuffer_ = false;
};

}  // namespace engine
