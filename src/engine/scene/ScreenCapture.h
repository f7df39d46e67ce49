#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/Rect.h"
#include "engine/scene/IScreenCaptureBackend.h"
#include "engine/scene/Texture2D.h"

namespace engine {

// Captures of the rendered screen. The desktop renderer installs a backend;
// without one (headless runs and tests) there is no picture to take: every
// capture logs the error "Screen capture is not available: no renderer is
// attached." and returns null or false, and no file is written.
//
// A capture reads the frame drawn last. A component that wants the frame it
// is building waits for the end of the frame first (WaitForEndOfFrame), as
// with the engine.
class ScreenCapture {
 public:
  // Null: headless (the default). A device: stays across runtimes.
  static void SetBackend(std::shared_ptr<IScreenCaptureBackend> backend);
  static bool IsAvailable();

  // A new texture of the screen.
  static std::shared_ptr<Texture2D> CaptureScreenshotAsTexture();
  // Writes the screen as a PNG file (a relative path is taken below the
  // persistent data folder), replacing it atomically.
  static bool CaptureScreenshot(const std::filesystem::path& file);
  // The engine's Texture2D.ReadPixels from the screen: copies the screen
  // rectangle `source` (pixels, origin bottom-left) into `destination` with
  // its bottom-left corner at (destX, destY). Parts outside the screen or the
  // texture are skipped.
  static bool ReadPixels(Texture2D& destination, Rect source, int destX, int destY);
};

}  // namespace engine
