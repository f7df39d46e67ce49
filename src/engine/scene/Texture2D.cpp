/*
 * Keeps an image as one flat byte array, four bytes per pixel and row after row. The constructor
 * and Reinitialize size it with zeroed bytes, and the pixel setters raise the revision after a
 * change.
 */
#include "engine/scene/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

Texture2D::Texture2D(int width, int height, std::string name)
    : Object(std::move(name)), width_(std::max(0, width)), height_(std::max(0, height)) {
  // Widening before the multiplication keeps large sizes from overflowing int; 3 by 2 pixels take
  // 24 bytes.
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
}

void Texture2D::SetPixels(std::vector<std::uint8_t> rgba) {
  if (rgba.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {
    throw std::invalid_argument("Texture2D::SetPixels: wrong number of bytes");
  }
  pixels_ = std::move(rgba);
  ++revision_;
}

Color Texture2D::GetPixel(int x, int y) const {
  if (width_ == 0 || height_ == 0) return Color::Clear();
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // Coordinates outside the image read its nearest edge pixel. With width 4, pixel (1, 2) starts
  // at byte (2 * 4 + 1) * 4 = 36.
  const auto* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
  return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Texture2D::SetPixel(int x, int y, Color color) {
  // Unlike a read, a write outside the image is dropped, and the revision stays as it was.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  auto* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
  // Clamping first keeps the result within a byte; 0.5 gives 127.5, which rounds to 128.
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
  p[0] = byte(color.r);
  p[1] = byte(color.g);
  p[2] = byte(color.b);
  p[3] = byte(color.a);
  ++revision_;
}

void Texture2D::Reinitialize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
  ++revision_;
}

void Texture2D::DestroyNow() {
  // Clearing alone would keep the allocation, so the vector is also asked to shrink.
  pixels_.clear();
  pixels_.shrink_to_fit();
  Object::DestroyNow();
}

}  // namespace engine
