#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/scene/ImageCodec.h"

namespace engine {

// JPEG files through libjpeg-turbo, for ImageCodec: grey, RGB, YCbCr, CMYK
// and YCCK pictures (baseline and progressive) read as RGBA, bottom row
// first. The frame header's size is checked (ImageCodec::CheckSize) before
// decoding starts, the library's own memory is capped by the same size, a
// progressive picture may have at most ImageCodec::kMaxJpegScans scans, and
// a warning that the data is cut short or damaged fails the decode instead
// of being filled in with made-up pixels.
class JpegDecoder {
 public:
  static bool Decode(std::span<const std::uint8_t> bytes, std::int64_t pixelBudget, ImageCodec::DecodedImage& image,
                     std::string* error);
};

}  // namespace engine
