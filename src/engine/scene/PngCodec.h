#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/ImageCodec.h"

namespace engine {

// PNG files through libpng's simplified interface, for ImageCodec: any
// colour type and depth read as 8-bit sRGB RGBA, bottom row first, and RGBA
// written. The header is read and its size checked (ImageCodec::CheckSize)
// before the pixels are allocated.
class PngCodec {
 public:
  static bool Decode(std::span<const std::uint8_t> bytes, std::int64_t pixelBudget, ImageCodec::DecodedImage& image,
                     std::string* error);
  // The PNG file of width x height RGBA pixels given bottom row first; empty
  // when libpng refuses them.
  static std::vector<std::uint8_t> Encode(const std::uint8_t* pixels, int width, int height);
};

}  // namespace engine
