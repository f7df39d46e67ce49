/*
 * Builds PNG and JPEG files in memory through libpng and libjpeg, and one JPEG by hand, segment by
 * segment. The encoded JPEGs share one compressor, which follows either the library's own settings
 * or a given scan script. Fatal libjpeg errors leave it by longjmp, so refused parameters end as
 * an empty result. One fixture patches the size fields of a finished file, so that its header and
 * its data disagree.
 */
#include "engine/scene/ImageFixtures.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace velmora::testing {

namespace {

// The manager has to stay the first member: libjpeg hands back a pointer to it alone, and JumpOut
// casts that pointer to the whole struct to reach the jump buffer.
struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// Replaces libjpeg's default handler, which would end the process. It must not return, since
// libjpeg cannot go on after a fatal error.
[[noreturn]] void JumpOut(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1); }

// The first `count` scans of a one-component progressive script in which
// every coefficient has a scan of its own for each of its bits: first scans
// of all 64 (bit 10 and up), then each refinement round from bit 9 down.
std::vector<jpeg_scan_info> OneBitScans(int count) {
  std::vector<jpeg_scan_info> scans;
  for (int bit = 10; bit >= 0 && static_cast<int>(scans.size()) < count; --bit) {
    for (int coefficient = 0; coefficient < 64 && static_cast<int>(scans.size()) < count; ++coefficient) {
      jpeg_scan_info scan{};
      scan.comps_in_scan = 1;
      scan.component_index[0] = 0;
      scan.Ss = scan.Se = coefficient;
      // Ah is the bit sent before and Al the one sent now: 0 and 10 in the first round, 10 and 9
      // in the next. 500 scans are seven full rounds of 64 and 52 coefficients of bit 3.
      scan.Ah = bit == 10 ? 0 : bit + 1;
      scan.Al = bit;
      scans.push_back(scan);
    }
  }
  return scans;
}

ImageBytes Compress(const ImageBytes& pixels, int width, int height, int channels, int quality, bool progressive,
                    int scanCount) {
  if ((channels != 1 && channels != 3 && channels != 4) || pixels.size() < static_cast<std::size_t>(width) * height * channels) {
    return {};
  }
  jpeg_compress_struct info{};
  JpegFailure failure{};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = &JumpOut;
  // Has to outlive the compression, because info.scan_info points into it.
  std::vector<jpeg_scan_info> scans = OneBitScans(scanCount);
  if (setjmp(failure.jump)) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return {};
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = channels;
  info.in_color_space = channels == 1 ? JCS_GRAYSCALE : channels == 3 ? JCS_RGB : JCS_CMYK;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  // A script takes precedence over the progressive flag.
  if (scanCount > 0) {
    info.scan_info = scans.data();
    info.num_scans = static_cast<int>(scans.size());
  } else if (progressive) {
    jpeg_simple_progression(&info);
  }
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&pixels[static_cast<std::size_t>(info.next_scanline) * width * channels]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // Copied only now, because jpeg_finish_compress settles the final address and size. The memory
  // comes from libjpeg's malloc and jpeg_destroy_compress does not release it.
  ImageBytes file(buffer, buffer + size);
  std::free(buffer);
  return file;
}

// Big-endian, as JPEG stores its numbers: 4097 becomes 0x10, 0x01. Anything above 65535 loses its
// upper bits.
void Put16(ImageBytes& bytes, std::size_t at, int value) {
  bytes[at] = static_cast<std::uint8_t>(value >> 8);
  bytes[at + 1] = static_cast<std::uint8_t>(value);
}

}  // namespace

ImageBytes PatternPixels(int width, int height, int channels) {
  ImageBytes pixels(static_cast<std::size_t>(width) * height * channels);
  // From one byte to the next the value grows by 37 or 38, so neighbours differ even after
  // wrapping at 256.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 37 + i / 7);
  return pixels;
}

ImageBytes EncodePng(const ImageBytes& pixels, int width, int height, int channels) {
  static constexpr png_uint_32 kFormats[] = {PNG_FORMAT_GRAY, PNG_FORMAT_GA, PNG_FORMAT_RGB, PNG_FORMAT_RGBA};
  if (channels < 1 || channels > 4 || pixels.size() < static_cast<std::size_t>(width) * height * channels) return {};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = kFormats[channels - 1];
  png_alloc_size_t size = 0;
  // Without a buffer this call only works out the size; the second one writes the file.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) return {};
  ImageBytes file(size);
  if (!png_image_write_to_memory(&image, file.data(), &size, 0, pixels.data(), 0, nullptr)) return {};
  file.resize(size);
  return file;
}

ImageBytes EncodeJpeg(const ImageBytes& pixels, int width, int height, int channels, int quality, bool progressive) {
  return Compress(pixels, width, height, channels, quality, progressive, 0);
}

ImageBytes JpegDeclaringSize(int width, int height) {
  ImageBytes file = EncodeJpeg(PatternPixels(16, 16, 3), 16, 16, 3, 50);
  // Starts after the two-byte start marker. In the frame header the height is 5 bytes and the
  // width 7 bytes past the marker's start, so the last byte written is i + 8, which the bound
  // covers.
  for (std::size_t i = 2; i + 9 < file.size(); ++i) {
    if (file[i] == 0xFF && file[i + 1] == 0xC0) {
      Put16(file, i + 5, height);
      Put16(file, i + 7, width);
      return file;
    }
  }
  return {};
}

ImageBytes JpegWithShortCodeForSymbol255() {
  ImageBytes file{0xFF, 0xD8};
  auto segment = [&](std::uint8_t marker, const ImageBytes& body) {
    file.push_back(0xFF);
    file.push_back(marker);
    // The length counts its own two bytes: the DC table's 273 bytes give 275, written as 0x01,
    // 0x13.
    file.push_back(static_cast<std::uint8_t>((body.size() + 2) >> 8));
    file.push_back(static_cast<std::uint8_t>(body.size() + 2));
    file.insert(file.end(), body.begin(), body.end());
  };
  ImageBytes quantisation(65, 1);
  quantisation[0] = 0x00;
  segment(0xDB, quantisation);
  segment(0xC0, {8, 0, 8, 0, 8, 1, 1, 0x11, 0});
  // DC table 0: 255 codes of 8 bits and one of 9, every symbol 0.
  ImageBytes dc{0x00, 0, 0, 0, 0, 0, 0, 0, 255, 1, 0, 0, 0, 0, 0, 0, 0};
  dc.resize(dc.size() + 256, 0);
  segment(0xC4, dc);
  // AC table 0: one code of 1 bit, the end of the block.
  ImageBytes ac{0x10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00};
  segment(0xC4, ac);
  segment(0xDA, {1, 1, 0x00, 0, 63, 0});
  // The scan starts with 1111 1111 0: the 9-bit code of symbol 255 (the
  // 0xFF data byte is followed by its stuffed zero).
  for (std::uint8_t byte : {0xFF, 0x00, 0x00, 0x00, 0xFF, 0xD9}) file.push_back(byte);
  return file;
}

ImageBytes JpegWithScans(int scans) {
  // A count of 0 falls back to libjpeg's standard progressive script, and one above 704 stops at
  // 704.
  return Compress(PatternPixels(8, 8, 1), 8, 8, 1, 95, true, scans);
}

}  // namespace velmora::testing
