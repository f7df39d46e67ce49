// Scrubbing through a gallery of 1,000 full-size images (256 x 152 PNG, the
// generated sample's size) with the content-system image cache, as the
// gallery screen drives it: each frame the position moves on by one, the
// cache prefetches around it and a cached image is taken when there is one.
// Counters: the cached images and decoded texture megabytes at their peak
// (bounded by the cache's capacity, not by the 1,000 images seen), the
// loads still held by the content system, and the share of images that
// were ready when scrubbed to. Time per iteration is one frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Runtime.h"
#include "engine/scene/ImageCodec.h"
#include "engine/scene/content/ContentSystem.h"
#include "gallery/ContentGalleryImageCache.h"
#include "gallery/GalleryCatalogText.h"
#include "gallery/GalleryImageKeys.h"
#include "support/ConsoleCapture.h"
#include "support/TempDir.h"

namespace {

constexpr int kImages = 1000;
constexpr int kWidth = 256;
constexpr int kHeight = 152;

void WriteGallery(const std::filesystem::path& assets) {
  engine::Texture2D texture(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) texture.SetPixel(x, y, engine::Color(x / 256.0f, y / 152.0f, 0.5f, 1));
  }
  auto png = engine::ImageCodec::EncodeToPNG(texture);
  std::string pngText(png.begin(), png.end());
  std::string entries;
  for (int i = 0; i < kImages; ++i) {
    std::string file = "gallery/" + std::to_string(i) + ".png";
    engine::files::WriteAtomically(assets / file, pngText);
    if (!entries.empty()) entries += ",";
    entries += R"({"Address": ")" + velmora::GalleryImageKeys::FullImageKey("images/" + std::to_string(i) + ".png") +
               R"(", "Type": "texture", "InternalId": ")" + file + R"("})";
  }
  engine::files::WriteAtomically(assets / "content/catalog.json", R"({"Entries": [)" + entries + "]}");
}

velmora::GalleryCatalogResultPtr Catalogue() {
  std::vector<velmora::GalleryEntry> entries;
  for (int i = 0; i < kImages; ++i) {
    velmora::GalleryEntry entry;
    entry.Index = i;
    entry.Category = "muscles";
    entry.ImagePath = "images/" + std::to_string(i) + ".png";
    entries.push_back(entry);
  }
  return velmora::GalleryCatalogText::Parsed("content", "", "bench", std::move(entries));
}

void BM_ScrubThroughGallery(benchmark::State& state) {
  velmora::testing::ConsoleCapture console;
  velmora::testing::TempDir data("velmora-bench-data");
  velmora::testing::TempDir assets("velmora-bench-gallery");
  WriteGallery(assets.Path());
  engine::RuntimeOptions options;
  options.persistentDataPath = data.Path();
  options.assetsPath = assets.Path();
  options.generatedAssetsPath = assets.Path() / "none";
  engine::Runtime runtime(options);
  engine::SystemInfo::SetSystemMemorySizeOverride(static_cast<int>(state.range(0)));
  auto cache = std::make_shared<velmora::ContentGalleryImageCache>(nullptr);
  auto result = Catalogue();
  std::size_t peakImages = 0;
  std::size_t peakLoaded = 0;
  std::int64_t ready = 0;
  std::int64_t moves = 0;
  int position = 0;
  const int framesPerMove = static_cast<int>(state.range(1));
  int frame = 0;
  for (auto _ : state) {
    if (++frame < framesPerMove) {
      runtime.RunFrames(1);
      continue;
    }
    frame = 0;
    const auto& entry = result->Entries()[static_cast<std::size_t>(position)];
    cache->Prefetch(result, &entry);
    std::shared_ptr<engine::Texture2D> texture;
    if (cache->TryGet(&entry, texture)) ++ready;
    ++moves;
    runtime.RunFrames(1);
    peakImages = std::max(peakImages, cache->Count());
    peakLoaded = std::max(peakLoaded, engine::ContentSystem::LoadedAssetCount());
    position = (position + 1) % kImages;
  }
  cache->Clear();
  state.counters["capacity"] = velmora::ContentGalleryImageCache::Capacity();
  state.counters["peak_images"] = static_cast<double>(peakImages);
  state.counters["peak_loaded"] = static_cast<double>(peakLoaded);
  state.counters["peak_texture_MB"] = static_cast<double>(peakLoaded) * kWidth * kHeight * 4 / (1024.0 * 1024.0);
  state.counters["ready_share"] = moves ? static_cast<double>(ready) / static_cast<double>(moves) : 0.0;
}
// Arguments: the memory reported (4 GB: the small limits; 16 GB) and the
// frames per move (1: a fast scrub; 4: about 15 images a second).
BENCHMARK(BM_ScrubThroughGallery)
    ->Args({4096, 1})
    ->Args({16384, 1})
    ->Args({4096, 4})
    ->Iterations(4000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
