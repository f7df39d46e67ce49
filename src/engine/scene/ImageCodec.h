#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/Texture2D.h"

namespace engine {

struct ImageDecodeOptions {
  // Name of the new texture.
  std::string name;
  // When > 0, a larger image is scaled down so that neither side exceeds it,
  // keeping its aspect ratio (each side at least 1 pixel).
  int maxSize = 0;
  // Records the texture as not readable by code (the engine's flag).
  bool markNonReadable = false;
};

// Image decoding and encoding for textures: PNG and JPEG in (8-bit RGBA,
// whatever the file's channels and depth), PNG out. Files store the top row
// first; textures the bottom row first, so rows are flipped both ways.
// Outside bytes never crash a decode: a failure is a null result or false,
// with the reason in `error`. A PNG whose chunks declare more bytes than the
// file holds is refused before decoding, so a small file cannot make the
// decoder reserve a large buffer.
class ImageCodec {
 public:
  enum class Format { Unknown, Png, Jpeg };

  // The largest width or height decoded (the engine's texture size limit);
  // a larger image is refused before its pixels are unpacked.
  static constexpr int kMaxDimension = 16384;
  // The most pixels decoded by default (64 megapixels, 256 MiB of RGBA); a
  // larger image is refused by its declared size before it is unpacked.
  static constexpr std::int64_t kDefaultPixelBudget = std::int64_t{64} * 1024 * 1024;
  static std::int64_t PixelBudget();
  // Changes the budget for every decode (a setting of the application);
  // values below 1 restore the default.
  static void SetPixelBudget(std::int64_t pixels);

  // By the file's signature.
  static Format Detect(std::span<const std::uint8_t> bytes);

  // Decoded RGBA pixels, bottom row first.
  struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
  };
  // Decodes without making a texture, within the same limits as Decode; it
  // touches no engine object, so it may run on a worker thread.
  static bool DecodePixels(std::span<const std::uint8_t> bytes, DecodedImage& image, std::string* error = nullptr);

  // Decodes into a new texture; null on failure.
  static std::shared_ptr<Texture2D> Decode(std::span<const std::uint8_t> bytes, const ImageDecodeOptions& options = {},
                                           std::string* error = nullptr);
  // Reads and decodes a file; null when it is missing or not an image.
  static std::shared_ptr<Texture2D> DecodeFile(const std::filesystem::path& file,
                                               const ImageDecodeOptions& options = {}, std::string* error = nullptr);
  // The engine's LoadImage: replaces the texture's size and pixels with the
  // decoded image. On failure the texture keeps what it had.
  static bool LoadImage(Texture2D& texture, std::span<const std::uint8_t> bytes, bool markNonReadable = false,
                        std::string* error = nullptr);

  // PNG file bytes of the texture (RGBA); empty for an empty or destroyed
  // texture.
  static std::vector<std::uint8_t> EncodeToPNG(const Texture2D& texture);

  // Scales the texture down (area filtered, in sRGB) so that neither side
  // exceeds maxSize; nothing when it already fits or maxSize <= 0.
  static void DownscaleToFit(Texture2D& texture, int maxSize);
};

}  // namespace engine
