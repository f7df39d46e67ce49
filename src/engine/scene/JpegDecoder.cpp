#include "engine/scene/JpegDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

// libjpeg's headers need <cstdio> first.
#include <jpeglib.h>
#include <jerror.h>

namespace engine {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not
// return: it jumps back to Run's setjmp with the message kept here. Only
// plain C objects live in the frames it jumps over.
struct Failure {
  jpeg_error_mgr manager;
  jpeg_progress_mgr progress;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

Failure& FailureOf(j_common_ptr info) { return *reinterpret_cast<Failure*>(info->err); }

[[noreturn]] void Fail(j_common_ptr info) {
  auto& failure = FailureOf(info);
  (*failure.manager.format_message)(info, failure.message);
  std::longjmp(failure.jump, 1);
}

// Warnings that the data is damaged or missing: the library would go on and
// make pixels up (the rest of a cut-off file grey), so the decode fails.
// Harmless ones (stray bytes between markers, an unknown JFIF revision or
// Adobe transform, a bad ICC marker) are passed over, as is trace output.
void OnMessage(j_common_ptr info, int level) {
  if (level >= 0) return;
  switch (info->err->msg_code) {
    case JWRN_ARITH_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_TOO_MUCH_DATA:
      Fail(info);
    default:
      return;
  }
}

void OnProgress(j_common_ptr info) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->input_scan_number <= ImageCodec::kMaxJpegScans) return;
  auto& failure = FailureOf(info);
  std::snprintf(failure.message, sizeof failure.message, "the progressive JPEG has more than %d scans",
                ImageCodec::kMaxJpegScans);
  std::longjmp(failure.jump, 1);
}

// Adobe's CMYK pictures store every ink inverted, so R = C * K / 255.
void CmykToRgba(std::uint8_t* row, JDIMENSION width) {
  for (JDIMENSION x = 0; x < width; ++x) {
    std::uint8_t* p = row + std::size_t{x} * 4;
    const unsigned k = p[3];
    for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((p[c] * k + 127) / 255);
    p[3] = 255;
  }
}

// The decode proper, rows top first into `pixels`. Everything that outlives
// a jump back here (the decoder state, the failure record, the pixels) is
// the caller's: this frame changes no local of its own after setjmp.
bool Run(jpeg_decompress_struct& info, Failure& failure, std::span<const std::uint8_t> bytes,
         std::int64_t pixelBudget, std::vector<std::uint8_t>& pixels, std::string* error) {
  if (setjmp(failure.jump)) {
    if (error) *error = std::string("corrupt image data: ") + failure.message;
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  if (!ImageCodec::CheckSize(info.image_width, info.image_height, pixelBudget, error)) return false;
  // The library's working memory (a progressive picture keeps every
  // coefficient: up to 2 bytes per pixel and component) within 8 bytes a
  // declared pixel and a margin; beyond it the decode fails.
  info.mem->max_memory_to_use =
      static_cast<long>(std::int64_t{info.image_width} * info.image_height * 8 + (std::int64_t{16} << 20));
  info.progress = &failure.progress;
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  const std::size_t rowBytes = std::size_t{info.output_width} * 4;
  // Reserved, not filled: only the rows decoded so far take memory, so a
  // file that declares a large picture and then ends costs little.
  pixels.reserve(rowBytes * info.output_height);
  while (info.output_scanline < info.output_height) {
    const std::size_t offset = pixels.size();
    pixels.resize(offset + rowBytes);
    JSAMPROW row = pixels.data() + offset;
    jpeg_read_scanlines(&info, &row, 1);
    if (cmyk) CmykToRgba(row, info.output_width);
  }
  jpeg_finish_decompress(&info);
  return true;
}

}  // namespace

bool JpegDecoder::Decode(std::span<const std::uint8_t> bytes, std::int64_t pixelBudget,
                         ImageCodec::DecodedImage& image, std::string* error) {
  jpeg_decompress_struct info{};
  Failure failure{};
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = &Fail;
  failure.manager.emit_message = &OnMessage;
  failure.progress.progress_monitor = &OnProgress;
  std::vector<std::uint8_t> pixels;
  const bool decoded = Run(info, failure, bytes, pixelBudget, pixels, error);
  const int width = static_cast<int>(info.output_width), height = static_cast<int>(info.output_height);
  jpeg_destroy_decompress(&info);
  if (!decoded) return false;
  // Top row first as decoded; textures keep the bottom row first.
  const std::size_t rowBytes = std::size_t(width) * 4;
  std::vector<std::uint8_t> row(rowBytes);
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    std::uint8_t* a = pixels.data() + rowBytes * static_cast<std::size_t>(top);
    std::uint8_t* b = pixels.data() + rowBytes * static_cast<std::size_t>(bottom);
    std::memcpy(row.data(), a, rowBytes);
    std::memcpy(a, b, rowBytes);
    std::memcpy(b, row.data(), rowBytes);
  }
  image.width = width;
  image.height = height;
  image.pixels = std::move(pixels);
  return true;
}

}  // namespace engine
