#include "engine/scene/ImageCodec.h"

#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Files.h"

namespace engine {

namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

std::size_t RowBytes(int width) { return static_cast<std::size_t>(width) * 4; }

// Copies rows in reverse order (top-down file rows <-> bottom-up texture rows).
std::vector<std::uint8_t> FlipRows(const std::uint8_t* pixels, int width, int height) {
  std::vector<std::uint8_t> flipped(RowBytes(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    std::memcpy(&flipped[RowBytes(width) * static_cast<std::size_t>(height - 1 - y)],
                pixels + RowBytes(width) * static_cast<std::size_t>(y), RowBytes(width));
  }
  return flipped;
}

std::atomic<std::int64_t> pixelBudget{ImageCodec::kDefaultPixelBudget};

std::uint32_t ReadBigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Walks a PNG's chunks up to IEND: each must fit in the bytes that follow it
// (length, type, data, CRC). False for a chunk that declares more, and for a
// last chunk cut short of its 12 bytes of framing: the decoder would read
// the missing length and type bytes as zeros and trust what it got.
bool PngChunksFit(std::span<const std::uint8_t> bytes, std::string* error) {
  std::size_t pos = 8;
  while (pos < bytes.size()) {
    const std::size_t left = bytes.size() - pos;
    if (left < 12) {
      SetError(error, "a PNG chunk is cut short: " + std::to_string(left) + " bytes are left of its 12-byte frame");
      return false;
    }
    std::uint32_t length = ReadBigEndian32(&bytes[pos]);
    if (length > left - 12) {
      SetError(error, "a PNG chunk declares " + std::to_string(length) + " bytes, more than the file holds");
      return false;
    }
    if (std::memcmp(&bytes[pos + 4], "IEND", 4) == 0) return true;
    pos += 12 + length;
  }
  // A file that ends after a whole chunk without IEND is left to the
  // decoder, which finds no more chunks.
  return true;
}

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool ImageCodec::DecodePixels(std::span<const std::uint8_t> bytes, DecodedImage& image, std::string* error) {
  if (bytes.empty()) {
    SetError(error, "no image data");
    return false;
  }
  if (ImageCodec::Detect(bytes) == ImageCodec::Format::Unknown) {
    SetError(error, "not a PNG or JPEG image");
    return false;
  }
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    SetError(error, "image data too large");
    return false;
  }
  if (ImageCodec::Detect(bytes) == ImageCodec::Format::Png && !PngChunksFit(bytes, error)) return false;
  int length = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
    SetError(error, std::string("unreadable image header: ") + stbi_failure_reason());
    return false;
  }
  if (width <= 0 || height <= 0 || width > ImageCodec::kMaxDimension || height > ImageCodec::kMaxDimension) {
    SetError(error, "image size " + std::to_string(width) + " x " + std::to_string(height) +
                        " is outside 1 .. " + std::to_string(ImageCodec::kMaxDimension));
    return false;
  }
  const std::int64_t pixels = std::int64_t{width} * height;
  if (pixels > ImageCodec::PixelBudget()) {
    SetError(error, "image size " + std::to_string(width) + " x " + std::to_string(height) + " exceeds the budget of " +
                        std::to_string(ImageCodec::PixelBudget()) + " pixels");
    return false;
  }
  // The decoder flips the rows in its own buffer, which is then copied once.
  stbi_set_flip_vertically_on_load_thread(1);
  stbi_uc* decoded = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
  stbi_set_flip_vertically_on_load_thread(0);
  if (decoded == nullptr) {
    SetError(error, std::string("corrupt image data: ") + stbi_failure_reason());
    return false;
  }
  image.width = width;
  image.height = height;
  image.pixels.assign(decoded, decoded + RowBytes(width) * static_cast<std::size_t>(height));
  stbi_image_free(decoded);
  return true;
}

std::int64_t ImageCodec::PixelBudget() { return pixelBudget.load(std::memory_order_relaxed); }

void ImageCodec::SetPixelBudget(std::int64_t pixels) {
  pixelBudget.store(pixels > 0 ? pixels : kDefaultPixelBudget, std::memory_order_relaxed);
}

ImageCodec::Format ImageCodec::Detect(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() >= sizeof kPng && std::equal(std::begin(kPng), std::end(kPng), bytes.begin())) return Format::Png;
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return Format::Jpeg;
  return Format::Unknown;
}

std::shared_ptr<Texture2D> ImageCodec::Decode(std::span<const std::uint8_t> bytes, const ImageDecodeOptions& options,
                                              std::string* error) {
  DecodedImage image;
  if (!DecodePixels(bytes, image, error)) return nullptr;
  auto texture = std::make_shared<Texture2D>(image.width, image.height, options.name);
  texture->SetPixels(std::move(image.pixels));
  DownscaleToFit(*texture, options.maxSize);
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
  DecodedImage image;
  if (!DecodePixels(bytes, image, error)) return false;
  texture.Reinitialize(image.width, image.height);
  texture.SetPixels(std::move(image.pixels));
  texture.SetReadable(!markNonReadable);
  return true;
}

std::vector<std::uint8_t> ImageCodec::EncodeToPNG(const Texture2D& texture) {
  std::vector<std::uint8_t> png;
  int width = texture.Width(), height = texture.Height();
  if (texture.IsDestroyed() || width <= 0 || height <= 0 || texture.Pixels().size() != RowBytes(width) * height) {
    return png;
  }
  auto fileRows = FlipRows(texture.Pixels().data(), width, height);
  if (!stbi_write_png_to_func(&AppendBytes, &png, width, height, 4, fileRows.data(), static_cast<int>(RowBytes(width)))) {
    png.clear();
  }
  return png;
}

void ImageCodec::DownscaleToFit(Texture2D& texture, int maxSize) {
  int width = texture.Width(), height = texture.Height();
  if (maxSize <= 0 || width <= 0 || height <= 0 || (width <= maxSize && height <= maxSize)) return;
  double scale = static_cast<double>(maxSize) / std::max(width, height);
  int newWidth = std::clamp(static_cast<int>(std::lround(width * scale)), 1, maxSize);
  int newHeight = std::clamp(static_cast<int>(std::lround(height * scale)), 1, maxSize);
  std::vector<std::uint8_t> resized(RowBytes(newWidth) * static_cast<std::size_t>(newHeight));
  if (!stbir_resize_uint8_srgb(texture.Pixels().data(), width, height, 0, resized.data(), newWidth, newHeight, 0, 4,
                               3, 0)) {
    return;
  }
  texture.Reinitialize(newWidth, newHeight);
  texture.SetPixels(std::move(resized));
}

}  // namespace engine
