/*
 * Routes image bytes to the PNG or JPEG decoder by their signature and moves the resulting RGBA
 * pixels into textures, with optional shrinking on the way. Decode, DecodeFile and LoadImage all
 * go through DecodePixels, which works on a plain DecodedImage; a texture is created or changed
 * only after it has succeeded. The one piece of shared state is the application-wide pixel budget,
 * which CheckSize combines with a caller's own limit. Failures travel back as false or null, with
 * a text for callers that passed an error pointer.
 */
#include "engine/scene/ImageCodec.h"

#include <stb_image_resize.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/core/Files.h"
#include "engine/scene/JpegDecoder.h"
#include "engine/scene/PngCodec.h"

namespace engine {

namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Widens before multiplying, so the byte count is computed in size_t rather than int.
std::size_t RowBytes(int width) { return static_cast<std::size_t>(width) * 4; }

// Atomic because decoding may run on worker threads while the setting changes. Relaxed order is
// enough, as no other data is published along with this number.
std::atomic<std::int64_t> codecPixelBudget{ImageCodec::kDefaultPixelBudget};

// The caller must guarantee four readable bytes. Each byte is widened to unsigned before its
// shift, since shifting a promoted int by 24 could reach the sign bit. The bytes 00 00 01 02 give
// 258.
std::uint32_t ReadBigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Walks a PNG's chunks up to IEND: each must fit in the bytes that follow it
// (length, type, data, CRC). False for a chunk that declares more, and for a
// last chunk cut short of its 12 bytes of framing, before the decoder sees
// the file: no chunk makes it reserve more than the file holds.
bool PngChunksFit(std::span<const std::uint8_t> bytes, std::string* error) {
  // Starts after the 8-byte signature, which Detect has already matched.
  std::size_t pos = 8;
  while (pos < bytes.size()) {
    const std::size_t left = bytes.size() - pos;
    // This test must come before the next one: with fewer than 12 bytes left, left - 12 would wrap
    // round to a huge value and let any length pass.
    if (left < 12) {
      SetError(error, "a PNG chunk is cut short: " + std::to_string(left) + " bytes are left of its 12-byte frame");
      return false;
    }
    std::uint32_t length = ReadBigEndian32(&bytes[pos]);
    // Subtracting from `left` instead of adding 12 to `length` keeps a length near the 32-bit
    // maximum from overflowing the comparison.
    if (length > left - 12) {
      SetError(error, "a PNG chunk declares " + std::to_string(length) + " bytes, more than the file holds");
      return false;
    }
    // Bytes after IEND are not examined. For other chunks the step covers the length, type and CRC
    // fields plus the data: a 13-byte IHDR at 8 leads to the next chunk at 33.
    if (std::memcmp(&bytes[pos + 4], "IEND", 4) == 0) return true;
    pos += 12 + length;
  }
  // A file that ends after a whole chunk without IEND is left to the
  // decoder, which finds no more chunks.
  return true;
}

}  // namespace

bool ImageCodec::CheckSize(std::int64_t width, std::int64_t height, std::int64_t pixelBudget, std::string* error) {
  // Checking the sides first also bounds the product below, which can then be at most 16384 x
  // 16384 and fits easily in 64 bits.
  if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension) {
    SetError(error, "image size " + std::to_string(width) + " x " + std::to_string(height) + " is outside 1 .. " +
                        std::to_string(kMaxDimension));
    return false;
  }
  // A caller can lower the limit but not raise it. Under the default budget of 67108864 pixels,
  // 8192 x 8192 just fits, while 16384 x 8192 is refused although each side is allowed.
  const std::int64_t budget = pixelBudget > 0 ? std::min(pixelBudget, PixelBudget()) : PixelBudget();
  if (width * height > budget) {
    SetError(error, "image size " + std::to_string(width) + " x " + std::to_string(height) +
                        " exceeds the budget of " + std::to_string(budget) + " pixels");
    return false;
  }
  return true;
}

bool ImageCodec::DecodePixels(std::span<const std::uint8_t> bytes, DecodedImage& image, std::string* error,
                              std::int64_t pixelBudget) {
  if (bytes.empty()) {
    SetError(error, "no image data");
    return false;
  }
  switch (Detect(bytes)) {
    case Format::Png:
      // The chunk walk runs first and stops the decode when it fails, so `error` keeps the walk's
      // reason.
      return PngChunksFit(bytes, error) && PngCodec::Decode(bytes, pixelBudget, image, error);
    case Format::Jpeg:
      return JpegDecoder::Decode(bytes, pixelBudget, image, error);
    case Format::Unknown:
      break;
  }
  SetError(error, "not a PNG or JPEG image");
  return false;
}

std::int64_t ImageCodec::PixelBudget() { return codecPixelBudget.load(std::memory_order_relaxed); }

void ImageCodec::SetPixelBudget(std::int64_t pixels) {
  codecPixelBudget.store(pixels > 0 ? pixels : kDefaultPixelBudget, std::memory_order_relaxed);
}

ImageCodec::Format ImageCodec::Detect(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The length is tested before any byte is read, so short or empty input comes out as Unknown. A
  // match says what the data claims to be, not that it will decode.
  if (bytes.size() >= sizeof kPng && std::equal(std::begin(kPng), std::end(kPng), bytes.begin())) return Format::Png;
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return Format::Jpeg;
  return Format::Unknown;
}

std::shared_ptr<Texture2D> ImageCodec::Decode(std::span<const std::uint8_t> bytes, const ImageDecodeOptions& options,
                                              std::string* error) {
  DecodedImage image;
  if (!DecodePixels(bytes, image, error, options.pixelBudget)) return nullptr;
  return MakeTexture(std::move(image), options);
}

// Takes the image by value so that its pixels can be moved into the texture. Shrinking comes
// first, so the texture is created at its final size.
std::shared_ptr<Texture2D> ImageCodec::MakeTexture(DecodedImage image, const ImageDecodeOptions& options) {
  DownscaleToFit(image, options.maxSize);
  auto texture = std::make_shared<Texture2D>(image.width, image.height, options.name);
  texture->SetPixels(std::move(image.pixels));
  texture->SetReadable(!options.markNonReadable);
  return texture;
}

std::shared_ptr<Texture2D> ImageCodec::DecodeFile(const std::filesystem::path& file, const ImageDecodeOptions& options,
                                                  std::string* error) {
  auto bytes = files::ReadAllBytes(file);
  if (!bytes) {
    SetError(error, "cannot read " + file.string());
    return nullptr;
  }
  return Decode(*bytes, options, error);
}

bool ImageCodec::LoadImage(Texture2D& texture, std::span<const std::uint8_t> bytes, bool markNonReadable,
                           std::string* error) {
  if (texture.IsDestroyed()) {
    SetError(error, "the texture was destroyed");
    return false;
  }
  // Decoding into a local image is what leaves the texture untouched on failure. After that the
  // texture is resized before the pixels are set, so the two agree. No budget is passed, so the
  // application-wide one applies.
  DecodedImage image;
  if (!DecodePixels(bytes, image, error)) return false;
  texture.Reinitialize(image.width, image.height);
  texture.SetPixels(std::move(image.pixels));
  texture.SetReadable(!markNonReadable);
  return true;
}

std::vector<std::uint8_t> ImageCodec::EncodeToPNG(const Texture2D& texture) {
  int width = texture.Width(), height = texture.Height();
  // The encoder receives a bare pointer and the dimensions, so the pixel count must match them
  // exactly or it would read past the end. The sign checks come first because a negative size
  // would turn into a huge unsigned number.
  if (texture.IsDestroyed() || width <= 0 || height <= 0 || texture.Pixels().size() != RowBytes(width) * height) {
    return {};
  }
  return PngCodec::Encode(texture.Pixels().data(), width, height);
}

void ImageCodec::DownscaleToFit(Texture2D& texture, int maxSize) {
  DecodedImage image{texture.Width(), texture.Height(), {}};
  // Returns before the pixels are copied when there is nothing to shrink.
  if (maxSize <= 0 || image.width <= 0 || image.height <= 0 || (image.width <= maxSize && image.height <= maxSize)) {
    return;
  }
  image.pixels = texture.Pixels();
  DownscaleToFit(image, maxSize);
  texture.Reinitialize(image.width, image.height);
  texture.SetPixels(std::move(image.pixels));
}

void ImageCodec::DownscaleToFit(DecodedImage& image, int maxSize) {
  const int width = image.width, height = image.height;
  if (maxSize <= 0 || width <= 0 || height <= 0 || (width <= maxSize && height <= maxSize)) return;
  // The resizer trusts the given dimensions, so an image whose pixel data does not match them is
  // left as it is.
  if (image.pixels.size() != RowBytes(width) * static_cast<std::size_t>(height)) return;
  // The longer side sets the scale: 4000 x 3000 with a limit of 1024 gives 0.256 and so 1024 x
  // 768. The clamp keeps thin pictures from vanishing: 5000 x 2 with a limit of 100 rounds to a
  // height of 0, which is raised to 1.
  double scale = static_cast<double>(maxSize) / std::max(width, height);
  int newWidth = std::clamp(static_cast<int>(std::lround(width * scale)), 1, maxSize);
  int newHeight = std::clamp(static_cast<int>(std::lround(height * scale)), 1, maxSize);
  std::vector<std::uint8_t> resized(RowBytes(newWidth) * static_cast<std::size_t>(newHeight));
  // The strides of 0 mean tightly packed rows; 4 is the channel count and 3 the index of alpha,
  // which is filtered linearly and weights the colours. On failure the image keeps its old size
  // and pixels, as its fields are assigned only afterwards.
  if (!stbir_resize_uint8_srgb(image.pixels.data(), width, height, 0, resized.data(), newWidth, newHeight, 0, 4, 3,
                               0)) {
    return;
  }
  image.width = newWidth;
  image.height = newHeight;
  image.pixels = std::move(resized);
}

}  // namespace engine
