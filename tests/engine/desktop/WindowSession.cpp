/*
 * Gives a window test its display, its front-end and its screenshots. A test first asks for a
 * display, then opens the front-end on it, and after drawing takes a frame to read single pixels
 * from. Failures to open are reported to gtest here, so callers only need the returned bool.
 */
#include "WindowSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "XvfbDisplay.h"
#include "engine/core/Files.h"
#include "engine/scene/ImageCodec.h"
#include "engine/scene/ScreenCapture.h"

namespace velmora::testing {

engine::DesktopOptions WindowSession::Options() {
  engine::DesktopOptions options;
  options.rememberPlacement = false;
  options.audio = false;
  // The engine's own tests draw into small windows (640 x 400), below the
  // application's smallest.
  options.minimumWidth = 320;
  options.minimumHeight = 200;
  return options;
}

bool WindowSession::DisplayAvailable(std::string& reason) {
  if (XvfbDisplay::Ensure(reason)) return true;
  // The text Ensure left in reason is kept as the end of the skip message.
  reason = "No display for the window test: " + reason;
  return false;
}

bool WindowSession::Open(const engine::DesktopOptions& options) {
  // Closing the old front-end first matters: assignment alone would build the new one while the
  // old one was still alive.
  frontEnd_.reset();
  std::string error;
  frontEnd_ = engine::DesktopFrontEnd::Open(options, error);
  // ADD_FAILURE marks the test as failed but does not leave the function, so the caller still gets
  // false and decides whether to stop.
  if (!frontEnd_) ADD_FAILURE() << "The desktop front-end did not open: " << error;
  return frontEnd_ != nullptr;
}

std::shared_ptr<engine::Texture2D> WindowSession::Capture(const std::string& name) {
  auto frame = engine::ScreenCapture::CaptureScreenshotAsTexture();
  if (const char* dir = std::getenv("VELMORA_SCREENSHOT_DIR"); dir && frame && !name.empty()) {
    auto bytes = engine::ImageCodec::EncodeToPNG(*frame);
    engine::files::WriteAtomically(std::filesystem::path(dir) / (name + ".png"),
                                   std::string(bytes.begin(), bytes.end()));
  }
  return frame;
}

engine::Color WindowSession::At(const engine::Texture2D& frame, float x, float y) {
  // Rows are flipped and fractions cut off: in a frame 400 high, y = 0 reads row 399 and y = 399.5
  // reads row 0.
  return frame.GetPixel(static_cast<int>(x), frame.Height() - 1 - static_cast<int>(y));
}

}  // namespace velmora::testing
