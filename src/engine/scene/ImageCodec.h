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
  // The most pixels the picture may declare; 0 means the codec's budget
  // (PixelBudget()), which also caps any value given here.
  std::int64_t pixelBudget = 0;
};

// Image decoding and encoding for textures: PNG (libpng) and JPEG
// (libjpeg-turbo) in, as 8-bit RGBA whatever the file's channels and depth;
// PNG out. Files store the top row first, textures the bottom row first, so
// the libraries write and read the rows in reverse order.
// Outside bytes never crash a decode: a failure is a null result or false,
// with the reason in `error`. The size a file declares is checked against
// the side limit and the pixel budget before anything is allocated for its
// pixels; a PNG whose chunks declare more bytes than the file holds is
// refused before decoding, and a JPEG whose data is cut short or damaged, or
// that has more than kMaxJpegScans scans, is refused rather than filled in.
class ImageCodec {
 public:
  enum class Format { Unknown, Png, Jpeg };

  // The largest width or height decoded (the engine's texture size limit);
  // a larger image is refused before its pixels are unpacked.
  static constexpr int kMaxDimension = 16384;
  // The most pixels decoded by default (64 megapixels, 256 MiB of RGBA); a
  // larger image is refused by its declared size before it is unpacked.
  static constexpr std::int64_t kDefaultPixelBudget = std::int64_t{64} * 1024 * 1024;
  // The budget of a picture shown on a screen (stories, announcements, the
  // gallery, remote pictures): 4096 x 4096 pixels (64 MiB of RGBA), every
  // picture a 4K screen can show whole, in either orientation.
  static constexpr std::int64_t kScreenPixelBudget = std::int64_t{4096} * 4096;
  // Progressive JPEGs with more scans are refused (each scan may pass over
  // the whole picture again).
  static constexpr int kMaxJpegScans = 500;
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
  // Whether a picture of width x height lies within the side limit and the
  // budget (0: PixelBudget(); a larger one is capped by it); `error` says
  // why not.
  static bool CheckSize(std::int64_t width, std::int64_t height, std::int64_t pixelBudget, std::string* error);
  // Decodes without making a texture, within the same limits as Decode; it
  // touches no engine object, so it may run on a worker thread.
  static bool DecodePixels(std::span<const std::uint8_t> bytes, DecodedImage& image, std::string* error = nullptr,
                           std::int64_t pixelBudget = 0);
  // The texture of decoded pixels, with the options' name, size limit and
  // readable flag.
  static std::shared_ptr<Texture2D> MakeTexture(DecodedImage image, const ImageDecodeOptions& options);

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

  // Scales the picture down (area filtered, in sRGB) so that neither side
  // exceeds maxSize; nothing when it already fits or maxSize <= 0.
  static void DownscaleToFit(Texture2D& texture, int maxSize);
  static void DownscaleToFit(DecodedImage& image, int maxSize);
};

}  // namespace engine
