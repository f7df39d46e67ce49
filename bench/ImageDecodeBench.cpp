// Decoding the hostile pictures the image codec must survive, next to real
// ones of the screen's budget: time per decode and the resident memory the
// process peaked at (run one benchmark per process, with
// --benchmark_filter, to read each input's own peak).
//  - a 709-byte JPEG that declares 8192 x 8192 (the whole default budget of
//    64 megapixels), decoded with the default budget and with the screen's;
//  - a JPEG whose 256th Huffman symbol has a 9-bit code;
//  - a progressive JPEG of 501 scans;
//  - a real 4096 x 4096 JPEG and PNG (the largest a screen picture may be).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include "engine/scene/ImageCodec.h"
#include "engine/scene/ImageFixtures.h"

namespace {

using velmora::testing::ImageBytes;

double PeakResidentMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Decode(benchmark::State& state, const ImageBytes& file, std::int64_t budget) {
  int decoded = 0;
  for (auto _ : state) {
    engine::ImageCodec::DecodedImage image;
    decoded = engine::ImageCodec::DecodePixels(file, image, nullptr, budget) ? 1 : 0;
    benchmark::DoNotOptimize(image.pixels.data());
  }
  state.counters["file_bytes"] = static_cast<double>(file.size());
  state.counters["decoded"] = decoded;
  state.counters["peak_resident_MiB"] = PeakResidentMiB();
}

ImageBytes RealPicture(bool jpeg) {
  const auto pixels = velmora::testing::PatternPixels(4096, 4096, 3);
  return jpeg ? velmora::testing::EncodeJpeg(pixels, 4096, 4096, 3, 85)
              : velmora::testing::EncodePng(pixels, 4096, 4096, 3);
}

void BM_Declares64MegapixelsDefaultBudget(benchmark::State& state) {
  Decode(state, velmora::testing::JpegDeclaringSize(8192, 8192), 0);
}
void BM_Declares64MegapixelsScreenBudget(benchmark::State& state) {
  Decode(state, velmora::testing::JpegDeclaringSize(8192, 8192), engine::ImageCodec::kScreenPixelBudget);
}
void BM_ShortCodeForSymbol255(benchmark::State& state) {
  Decode(state, velmora::testing::JpegWithShortCodeForSymbol255(), 0);
}
void BM_ProgressiveWith501Scans(benchmark::State& state) { Decode(state, velmora::testing::JpegWithScans(501), 0); }
void BM_Real4096Jpeg(benchmark::State& state) {
  Decode(state, RealPicture(true), engine::ImageCodec::kScreenPixelBudget);
}
void BM_Real4096Png(benchmark::State& state) {
  Decode(state, RealPicture(false), engine::ImageCodec::kScreenPixelBudget);
}

BENCHMARK(BM_Declares64MegapixelsDefaultBudget)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Declares64MegapixelsScreenBudget)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShortCodeForSymbol255)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgressiveWith501Scans)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Real4096Jpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Real4096Png)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
