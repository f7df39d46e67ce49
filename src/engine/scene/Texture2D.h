#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror };

// An image in memory: RGBA8 pixels, rows from the bottom up as the engine
// stores textures. Destroying it frees its pixels.
class Texture2D : public Object {
 public:
  Texture2D(int width, int height, std::string name = {});

  int Width() const { return width_; }
  int Height() const { return height_; }
  FilterMode Filter() const { return filter_; }
  void SetFilter(FilterMode filter) { filter_ = filter; }
  TextureWrapMode Wrap() const { return wrap_; }
  void SetWrap(TextureWrapMode wrap) { wrap_ = wrap; }
  // Whether the pixels stay readable by code after upload (the engine's
  // "readable" flag); our textures always keep them, the flag is recorded.
  bool IsReadable() const { return readable_; }
  void SetReadable(bool readable) { readable_ = readable; }

  // RGBA8, width * height * 4 bytes, bottom row first.
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  std::vector<std::uint8_t>& MutablePixels() { return pixels_; }
  void SetPixels(std::vector<std::uint8_t> rgba);
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color color);
  // Resizes, dropping the pixels (all transparent black).
  void Reinitialize(int width, int height);
  // Bumped whenever the pixels change, so a renderer knows to upload again.
  std::uint64_t Revision() const { return revision_; }

 protected:
  void DestroyNow() override;

 private:
  int width_;
  int height_;
  FilterMode filter_ = FilterMode::Bilinear;
  TextureWrapMode wrap_ = TextureWrapMode::Clamp;
  bool readable_ = true;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t revision_ = 0;
};

}  // namespace engine
