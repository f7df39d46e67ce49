/*
 * Reads the last drawn frame through the installed backend and passes it on as a new texture, a
 * PNG file or a block of pixels in an existing texture. The captures fetch it through Frame, which
 * logs the reason when there is none, so they only return null or false. Pixels are four bytes
 * each, stored row after row.
 */
#include "engine/scene/ScreenCapture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Files.h"
#include "engine/core/Runtime.h"
#include "engine/scene/ImageCodec.h"

namespace engine {

namespace {

std::shared_ptr<IScreenCaptureBackend>& Backend() {
  static std::shared_ptr<IScreenCaptureBackend> backend;
  return backend;
}

// The last frame, or null with the error logged.
std::shared_ptr<Texture2D> Frame() {
  auto backend = Backend();
  if (!backend) {
    Debug::LogError("Screen capture is not available: no renderer is attached.");
    return nullptr;
  }
  auto frame = backend->CaptureFrame();
  if (!frame || frame->IsDestroyed() || frame->Width() <= 0 || frame->Height() <= 0) {
    Debug::LogError("Screen capture failed: the renderer has no frame to read.");
    return nullptr;
  }
  return frame;
}

}  // namespace

void ScreenCapture::SetBackend(std::shared_ptr<IScreenCaptureBackend> backend) { Backend() = std::move(backend); }

bool ScreenCapture::IsAvailable() { return Backend() != nullptr; }

std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture() {
  auto frame = Frame();
  if (!frame) return nullptr;
  auto copy = std::make_shared<Texture2D>(frame->Width(), frame->Height(), "Screenshot");
  copy->SetPixels(frame->Pixels());
  return copy;
}

bool ScreenCapture::CaptureScreenshot(const std::filesystem::path& file) {
  auto frame = Frame();
  if (!frame) return false;
  std::filesystem::path target = file;
  if (target.is_relative() && Runtime::HasCurrent()) target = Runtime::Current().PersistentDataPath() / target;
  auto png = ImageCodec::EncodeToPNG(*frame);
  std::string error;
  // An empty encoding skips the write, so a file already at the target stays as it was. error is
  // then unset, hence the "no image" text.
  if (png.empty() ||
      !files::WriteAtomically(target, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
                              &error)) {
    Debug::LogError("Cannot write the screenshot " + target.string() + ": " + (png.empty() ? "no image" : error));
    return false;
  }
  return true;
}

bool ScreenCapture::ReadPixels(Texture2D& destination, Rect source, int destX, int destY) {
  if (destination.IsDestroyed()) return false;
  auto frame = Frame();
  if (!frame) return false;
  // The start is rounded down but the size is rounded on its own: x from 0.6 to 10.6 starts at
  // column 0 and is 10 wide.
  int srcX = static_cast<int>(std::floor(source.XMin()));
  int srcY = static_cast<int>(std::floor(source.YMin()));
  int width = static_cast<int>(std::lround(source.XMax() - source.XMin()));
  int height = static_cast<int>(std::lround(source.YMax() - source.YMin()));
  // Clip against the screen, then against the destination.
  int left = std::max({0, -srcX, -destX});
  int bottom = std::max({0, -srcY, -destY});
  // The limits are offsets from the source's corner. With srcX = -10, width 50, destX 0 and both
  // images 100 wide, left is 10 and right is min(50, 110, 100) = 50, so 40 columns are copied.
  int right = std::min({width, frame->Width() - srcX, destination.Width() - destX});
  int top = std::min({height, frame->Height() - srcY, destination.Height() - destY});
  // No overlap counts as success and leaves the destination untouched.
  if (right <= left || top <= bottom) return true;

  auto pixels = destination.Pixels();
  const auto& screen = frame->Pixels();
  auto rowBytes = static_cast<std::size_t>(right - left) * 4;
  for (int row = bottom; row < top; ++row) {
    // After clipping, the sums of corner and offset are never negative, so the casts to size_t
    // cannot wrap.
    auto from = (static_cast<std::size_t>(srcY + row) * frame->Width() + static_cast<std::size_t>(srcX + left)) * 4;
    auto to = (static_cast<std::size_t>(destY + row) * destination.Width() + static_cast<std::size_t>(destX + left)) * 4;
    std::memcpy(&pixels[to], &screen[from], rowBytes);
  }
  destination.SetPixels(std::move(pixels));
  return true;
}

}  // namespace engine
