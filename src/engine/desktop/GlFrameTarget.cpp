/*
 * Reads the last drawn frame back into a texture. Drawn and Presented keep track of whether the
 * back buffer still holds it, and CaptureFrame chooses by that between reading there and drawing
 * again off screen. The off-screen buffers are made only when a capture first needs them.
 */
#include "engine/desktop/GlFrameTarget.h"

#include <algorithm>

#include "engine/scene/Texture2D.h"

namespace engine {

GlFrameTarget::~GlFrameTarget() = default;

// The size is kept because captures read, and if needed draw again, at exactly this size.
void GlFrameTarget::Drawn(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  hasFrame_ = true;
  inBackBuffer_ = true;
}

bool GlFrameTarget::BindOffScreen() {
  // Buffers of the right size are reused; a changed frame size deletes them and makes new ones.
  if (framebuffer_ == 0 || bufferWidth_ != width_ || bufferHeight_ != height_) {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bufferWidth_ = width_;
    bufferHeight_ = height_;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return false;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  return true;
}

// With the names set to 0, a second call deletes nothing, and BindOffScreen makes new buffers if
// frames are drawn again.
void GlFrameTarget::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colour_) glDeleteRenderbuffers(1, &colour_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = colour_ = depth_ = 0;
  bufferWidth_ = bufferHeight_ = width_ = height_ = 0;
  hasFrame_ = inBackBuffer_ = false;
}

std::shared_ptr<Texture2D> GlFrameTarget::CaptureFrame() {
  if (!hasFrame_) return nullptr;
  // Drawing off screen binds both the draw and the read target, so both are noted here and put
  // back after the pixels are read.
  GLint drawBinding = 0, readBinding = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawBinding);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBinding);
  if (inBackBuffer_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
  } else {
    if (!BindOffScreen()) return nullptr;
    draw_(width_, height_);
    // The draw callback may leave another frame buffer bound, so the read target is set again.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  }
  auto frame = std::make_shared<Texture2D>(width_, height_, "Frame");
  auto& pixels = frame->MutablePixels();
  // Rows are packed without padding, as the loop over every fourth byte below expects.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // GL rows start at the bottom, as the engine's textures do.
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawBinding));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readBinding));
  // What blending leaves in the alpha channel is not part of the picture: the
  // window shows every pixel opaque, whether or not its buffer keeps alpha.
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return frame;
}

}  // namespace engine
