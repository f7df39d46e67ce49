#pragma once

// Picture files made in memory for the image codec's tests, the caches'
// tests and the image fuzz target's seeds: PNG and JPEG written with the
// reference libraries, and hostile JPEGs put together byte by byte. An
// encoder that refuses its parameters gives no bytes.

#include <cstdint>
#include <vector>

namespace velmora::testing {

using ImageBytes = std::vector<std::uint8_t>;

// Pixels whose every byte differs from its neighbours, top row first, in
// `channels` channels (1 grey, 3 RGB, 4 RGBA).
ImageBytes PatternPixels(int width, int height, int channels);

// A PNG of top-row-first pixels in 1, 2 (grey and alpha), 3 or 4 channels.
ImageBytes EncodePng(const ImageBytes& pixels, int width, int height, int channels);
// A JPEG of top-row-first pixels in 1 (grey), 3 (RGB) or 4 channels (CMYK,
// stored as given, under libjpeg's Adobe marker); progressive when asked.
ImageBytes EncodeJpeg(const ImageBytes& pixels, int width, int height, int channels, int quality = 90,
                      bool progressive = false);

// A small baseline JPEG whose frame header declares width x height: its
// scan holds the data of a 16 x 16 picture, so it ends long before the
// declared picture does (709 bytes, whatever it declares).
ImageBytes JpegDeclaringSize(int width, int height);
// An 8 x 8 grey JPEG whose DC table fills 255 codes of 8 bits and one of 9,
// so the 256th symbol has a short code: a decoder whose fast lookup table
// marks "no short code" with index 255 takes that code for a long one.
ImageBytes JpegWithShortCodeForSymbol255();
// An 8 x 8 grey progressive JPEG of `scans` scans (at most 704: each of the
// 64 coefficients sent one bit at a time, 11 bits), each valid.
ImageBytes JpegWithScans(int scans);

}  // namespace velmora::testing
