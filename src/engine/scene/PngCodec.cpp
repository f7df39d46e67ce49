/*
 * Converts between PNG bytes and RGBA pixels held bottom row first, using libpng's png_image
 * calls. Decoding reads the header, checks the size and only then allocates and reads the pixels;
 * the output image is filled only on success.
 */
#include "engine/scene/PngCodec.h"

#include <png.h>

namespace engine {

namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Rows bottom first: a negative stride makes libpng start at the last row
// of the buffer.
png_int_32 BottomUpStride(const png_image& image) { return -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image)); }

}  // namespace

bool PngCodec::Decode(std::span<const std::uint8_t> bytes, std::int64_t pixelBudget, ImageCodec::DecodedImage& image,
                      std::string* error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
    SetError(error, std::string("unreadable image header: ") + png.message);
    return false;
  }
  if (!ImageCodec::CheckSize(png.width, png.height, pixelBudget, error)) {
    // Needed because this path returns before png_image_finish_read, which would otherwise release
    // the reader.
    png_image_free(&png);
    return false;
  }
  // The format must be set before the size and stride are computed from it: a 2 x 3 image takes 24
  // bytes with a stride of -8.
  png.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(png));
  // Frees what libpng holds, whatever the outcome.
  if (!png_image_finish_read(&png, nullptr, pixels.data(), BottomUpStride(png), nullptr)) {
    SetError(error, std::string("corrupt image data: ") + png.message);
    return false;
  }
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels = std::move(pixels);
  return true;
}

std::vector<std::uint8_t> PngCodec::Encode(const std::uint8_t* pixels, int width, int height) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(width);
  png.height = static_cast<png_uint_32>(height);
  png.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // The first pass only measures the file, so that the buffer can be allocated for the second.
  if (!png_image_write_get_memory_size(png, size, 0, pixels, BottomUpStride(png), nullptr)) return {};
  std::vector<std::uint8_t> file(size);
  if (!png_image_write_to_memory(&png, file.data(), &size, 0, pixels, BottomUpStride(png), nullptr)) return {};
  // The second pass stores in size the number of bytes it wrote.
  file.resize(size);
  return file;
}

}  // namespace engine
