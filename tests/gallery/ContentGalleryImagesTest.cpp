/*
 * Checks the full-size image cache and the preview loader against PNG files listed in a generated
 * content catalogue. Images are requested by entry, and the tests then look at the count, the
 * bytes, the textures' destroyed state and the content system's asset count, which together show
 * whether a release reached the engine. The cache's limits depend on the reported system memory,
 * so the fixture fixes that value first. A request with a null result loads one image, while a
 * request with a result also loads neighbours.
 */
#include "engine/core/Application.h"
#include "engine/scene/ImageCodec.h"
#include "gallery/ContentGalleryImageCache.h"
#include "gallery/ContentGalleryImageLoader.h"
#include "gallery/GalleryContentTest.h"

namespace velmora::testing {
namespace {

class ContentGalleryImagesTest : public GalleryContentTest {
 protected:
  // The value lies below 6144, where the larger limits begin, so results do not depend on the
  // machine. The limits are static functions that follow the current report, so it does not matter
  // that cache_ is constructed before this body runs.
  ContentGalleryImagesTest() { engine::SystemInfo::SetSystemMemorySizeOverride(4096); }
  // A catalogue of `count` full-size images of 2048 x 2048 (16 MiB of
  // pixels each, so 16 fill the small device's 256 MiB).
  void WriteLargeImages(int count) {
    // One encoded image serves all the names; the cache counts decoded pixels, not file size.
    const auto png = AsText(engine::ImageCodec::EncodeToPNG(engine::Texture2D(2048, 2048)));
    std::string entries;
    for (int i = 0; i < count; ++i) {
      const std::string name = std::to_string(i) + ".png";
      WriteAsset("gallery/full/" + name, png);
      entries += std::string(i ? "," : "") + R"({"Address": "gallery/full/images/)" + name +
                 R"(", "Type": "texture", "InternalId": "gallery/full/)" + name + R"("})";
    }
    WriteCatalog(R"({"Entries": [)" + entries + "]}");
  }
  // Four bytes a pixel give 16,777,216 bytes; the first factor is a size_t so that the product is
  // computed in that type.
  static constexpr std::size_t kLarge = std::size_t{2048} * 2048 * 4;
  std::shared_ptr<ContentGalleryImageCache> cache_ = std::make_shared<ContentGalleryImageCache>(log_);
  std::shared_ptr<ContentGalleryImageLoader> loader_ = std::make_shared<ContentGalleryImageLoader>();
};

TEST_F(ContentGalleryImagesTest, LimitsFollowTheMemoryReport) {
  EXPECT_EQ(ContentGalleryImageCache::Capacity(), 112);
  EXPECT_EQ(ContentGalleryImageCache::RecentreDistance(), 24);
  // 6143 is the last value with the small limits and 6144 the first with the large ones. On both
  // sides the recentre distance is half the prefetch radius: 24 of 48 and 36 of 72.
  engine::SystemInfo::SetSystemMemorySizeOverride(6143);
  EXPECT_EQ(ContentGalleryImageCache::PrefetchRadius(), 48);
  engine::SystemInfo::SetSystemMemorySizeOverride(6144);
  EXPECT_EQ(ContentGalleryImageCache::Capacity(), 160);
  EXPECT_EQ(ContentGalleryImageCache::PrefetchRadius(), 72);
  EXPECT_EQ(ContentGalleryImageCache::RecentreDistance(), 36);
}

TEST_F(ContentGalleryImagesTest, The113thLoadReleasesTheFirstLoadedEvenIfUsedSince) {
  WriteImages(113, false);
  auto entries = Entries(113);
  // Entries 0 to 111 fill the cache to its capacity of 112 without a release.
  for (int i = 0; i < 112; ++i) {
    EXPECT_TRUE(Await(cache_->GetAsync(nullptr, &entries[i], {}))) << i;
  }
  std::shared_ptr<engine::Texture2D> first;
  ASSERT_TRUE(cache_->TryGet(&entries[0], first));
  // Using it again does not move it in the order.
  EXPECT_EQ(Await(cache_->GetAsync(nullptr, &entries[0], {})), first);
  EXPECT_EQ(cache_->Count(), 112u);
  // The 113th image pushes out entry 0, the first loaded, although it was requested again just
  // before. The test's own pointer keeps the object alive, so its destroyed state can still be
  // asked below.
  EXPECT_TRUE(Await(cache_->GetAsync(nullptr, &entries[112], {})));
  EXPECT_EQ(cache_->Count(), 112u);
  std::shared_ptr<engine::Texture2D> texture;
  EXPECT_FALSE(cache_->TryGet(&entries[0], texture));
  EXPECT_TRUE(first->IsDestroyed());
  EXPECT_TRUE(cache_->TryGet(&entries[1], texture));
  // The engine holds as many assets as the cache, so the image that went was released there too.
  EXPECT_EQ(engine::ContentSystem::LoadedAssetCount(), 112u);
  cache_->Clear();
  EXPECT_FALSE(cache_->TryGet(&entries[1], texture));
  EXPECT_EQ(engine::ContentSystem::LoadedAssetCount(), 0u);
}

TEST_F(ContentGalleryImagesTest, ImagesBeyondTheByteLimitReleaseTheFirstLoaded) {
  // 16 times 16,777,216 is 268,435,456 bytes, so sixteen images land exactly on the limit and the
  // seventeenth goes over it.
  static_assert(16 * kLarge == ContentGalleryImageCache::kSmallByteLimit);
  EXPECT_EQ(ContentGalleryImageCache::ByteLimit(), ContentGalleryImageCache::kSmallByteLimit);
  WriteLargeImages(17);
  auto entries = Entries(17);
  std::vector<std::shared_ptr<engine::Texture2D>> textures;
  for (int i = 0; i < 16; ++i) textures.push_back(Await(cache_->GetAsync(nullptr, &entries[i], {})));
  EXPECT_EQ(cache_->Count(), 16u);
  // Reaching the limit exactly releases nothing; only going beyond it does.
  EXPECT_EQ(cache_->Bytes(), ContentGalleryImageCache::kSmallByteLimit) << "on the limit";
  EXPECT_FALSE(textures[0]->IsDestroyed());
  ASSERT_TRUE(Await(cache_->GetAsync(nullptr, &entries[16], {})));
  EXPECT_EQ(cache_->Count(), 16u);
  EXPECT_EQ(cache_->Bytes(), ContentGalleryImageCache::kSmallByteLimit);
  EXPECT_TRUE(textures[0]->IsDestroyed());
  EXPECT_FALSE(textures[1]->IsDestroyed());
  engine::SystemInfo::SetSystemMemorySizeOverride(6144);
  EXPECT_EQ(ContentGalleryImageCache::ByteLimit(), ContentGalleryImageCache::kByteLimit);
}

TEST_F(ContentGalleryImagesTest, ThePrefetchKeepsTheNearestNeighboursThatFitTheByteLimit) {
  WriteLargeImages(40);
  auto result = Result(40);
  const auto& entries = result->Entries();
  // Passing the result, not null, is what starts the prefetch around entry 20.
  ASSERT_TRUE(Await(cache_->GetAsync(result, &entries[20], {})));
  // The shown image and 15 neighbours fill the 256 MiB: 13 .. 28 (the
  // neighbours come one to the right, then one to the left).
  EXPECT_TRUE(Until([&] { return cache_->Count() == 16u; }));
  // The count could be 16 just in passing, so thirty more frames give a prefetch that runs on the
  // chance to show itself.
  Frames(30);
  EXPECT_EQ(cache_->Count(), 16u);
  EXPECT_EQ(cache_->Bytes(), ContentGalleryImageCache::kSmallByteLimit);
  std::shared_ptr<engine::Texture2D> texture;
  // From 20 the order is 21, 19, 22, 18 and so on. Fifteen neighbours are eight to the right, up
  // to 28, and seven to the left, down to 13; 12 and 29 are the first ones left out.
  for (int i : {13, 20, 21, 28}) EXPECT_TRUE(cache_->TryGet(&entries[i], texture)) << i;
  for (int i : {12, 29}) EXPECT_FALSE(cache_->TryGet(&entries[i], texture)) << i;
  EXPECT_EQ(engine::ContentSystem::LoadedAssetCount(), 16u);
}

TEST_F(ContentGalleryImagesTest, AnImageOverTheScreensBudgetIsLoggedAndNotKept) {
  WriteAsset("gallery/full/0.png", AsText(engine::ImageCodec::EncodeToPNG(engine::Texture2D(4096, 4096))));
  // 4096 x 4096 pixels of four bytes are 64 MiB and just fit; this image has one row more, which
  // is 16,384 bytes over.
  WriteAsset("gallery/full/1.png", AsText(engine::ImageCodec::EncodeToPNG(engine::Texture2D(4096, 4097))));
  WriteCatalog(R"({"Entries": [
    {"Address": "gallery/full/images/0.png", "Type": "texture", "InternalId": "gallery/full/0.png"},
    {"Address": "gallery/full/images/1.png", "Type": "texture", "InternalId": "gallery/full/1.png"}]})");
  auto entries = Entries(2);
  EXPECT_TRUE(Await(cache_->GetAsync(nullptr, &entries[0], {}))) << "on the budget";
  EXPECT_FALSE(Await(cache_->GetAsync(nullptr, &entries[1], {})));
  EXPECT_EQ(cache_->Count(), 1u);
  ASSERT_EQ(log_->Warnings().size(), 1u);
  EXPECT_NE(log_->Warnings()[0].message.find("images/1.png"), std::string::npos) << log_->Warnings()[0].message;
}

TEST_F(ContentGalleryImagesTest, AReloadedImageHasOnePlaceInTheOrderSoTrimmingLetsTheOldestGo) {
  WriteImages(113, false);
  auto entries = Entries(113);
  auto zero = Await(cache_->GetAsync(nullptr, &entries[0], {}));
  ASSERT_TRUE(zero);
  // Its operation goes elsewhere; the next request loads it again.
  engine::ContentSystem::Release(zero);
  // Images 1 to 110, then 0 again, then 111 make 112, so the cache is full and image 0 stands
  // between 110 and 111 in the order.
  for (int i = 1; i <= 110; ++i) ASSERT_TRUE(Await(cache_->GetAsync(nullptr, &entries[i], {}))) << i;
  ASSERT_TRUE(Await(cache_->GetAsync(nullptr, &entries[0], {})));
  ASSERT_TRUE(Await(cache_->GetAsync(nullptr, &entries[111], {})));
  EXPECT_EQ(cache_->Count(), 112u);
  // This load forces one release. If image 0 had kept its old first place as well, the fresh copy
  // would go instead of image 1.
  ASSERT_TRUE(Await(cache_->GetAsync(nullptr, &entries[112], {})));
  std::shared_ptr<engine::Texture2D> texture;
  EXPECT_TRUE(cache_->TryGet(&entries[0], texture)) << "loaded after image 1";
  EXPECT_FALSE(cache_->TryGet(&entries[1], texture)) << "the oldest load";
  EXPECT_EQ(cache_->Count(), 112u);
}

TEST_F(ContentGalleryImagesTest, AMissingImageIsLoggedAndTriedAgainLater) {
  WriteImages(1, false);
  auto entries = Entries(2);
  // Only 0.png was written, so entry 1 has no asset. Two requests give two warnings, which shows
  // that a failure is not remembered.
  EXPECT_FALSE(Await(cache_->GetAsync(nullptr, &entries[1], {})));
  EXPECT_FALSE(Await(cache_->GetAsync(nullptr, &entries[1], {})));
  EXPECT_EQ(log_->Warnings().size(), 2u);
  GalleryEntry blank;
  // A blank path gives no image either, but it is not logged: the count stays at two.
  EXPECT_FALSE(Await(cache_->GetAsync(nullptr, &blank, {})));
  EXPECT_EQ(log_->Warnings().size(), 2u);
}

TEST_F(ContentGalleryImagesTest, TwoLoadsOfOneImageKeepOneOperation) {
  WriteImages(1, false);
  auto entries = Entries(1);
  // Both requests are made before either is awaited, so the second cannot simply find a finished
  // image.
  auto a = cache_->GetAsync(nullptr, &entries[0], {});
  auto b = cache_->GetAsync(nullptr, &entries[0], {});
  auto first = Await(std::move(a));
  auto second = Await(std::move(b));
  ASSERT_TRUE(first);
  EXPECT_EQ(first, second);
  EXPECT_EQ(cache_->Count(), 1u);
  cache_->Clear();
  // Nothing still holds the image: the duplicate was released.
  EXPECT_EQ(engine::ContentSystem::LoadedAssetCount(), 0u);
}

TEST_F(ContentGalleryImagesTest, ThePrefetchRestartsOnlyBeyondTheRecentreDistance) {
  WriteImages(200, false);
  auto result = Result(200);
  const auto& entries = result->Entries();
  cache_->Prefetch(result, &entries[100]);
  EXPECT_EQ(cache_->PrefetchCentre(), 100);
  // 124 and 76 are both 24 away from the centre 100, which is still within the distance; 125 is 25
  // away and moves the centre.
  cache_->Prefetch(result, &entries[124]);
  EXPECT_EQ(cache_->PrefetchCentre(), 100);
  cache_->Prefetch(result, &entries[76]);
  EXPECT_EQ(cache_->PrefetchCentre(), 100);
  cache_->Prefetch(result, &entries[125]);
  EXPECT_EQ(cache_->PrefetchCentre(), 125);
  // An entry that is not in the result changes nothing.
  GalleryEntry stranger;
  stranger.Index = 5000;
  stranger.ImagePath = "images/x.png";
  cache_->Prefetch(result, &stranger);
  EXPECT_EQ(cache_->PrefetchCentre(), 125);
  // The prefetch loads the neighbours (radius 48), not the centre.
  EXPECT_TRUE(Until([&] { return cache_->Count() == 96u; }));
  Frames(30);
  // 48 on each side of 125 are 96 images, 77 to 173 without the centre itself. Entry 174 is the
  // first one past the radius.
  EXPECT_EQ(cache_->Count(), 96u);
  std::shared_ptr<engine::Texture2D> texture;
  EXPECT_FALSE(cache_->TryGet(&entries[125], texture));
  EXPECT_TRUE(cache_->TryGet(&entries[77], texture));
  EXPECT_TRUE(cache_->TryGet(&entries[173], texture));
  EXPECT_FALSE(cache_->TryGet(&entries[174], texture));
  EXPECT_TRUE(log_->Warnings().empty());
  cache_->Clear();
  // A centre of -1 means that no prefetch has been started since the clear.
  EXPECT_EQ(cache_->PrefetchCentre(), -1);
}

TEST_F(ContentGalleryImagesTest, PreviewsLoadNearestFirstAndTheProbeIsRemembered) {
  WriteImages(30);
  auto result = Result(30);
  // This is a copy of the result's list, so the lookups below work with entries at other addresses
  // than those in the result.
  auto entries = result->Entries();
  auto preload = loader_->PreloadAllAsync(result, entries, 100, {});
  // The centre is clamped to the last entry, which loads first.
  std::shared_ptr<engine::Texture2D> texture;
  EXPECT_TRUE(Until([&] { return loader_->TryGet(&entries[29], texture); }));
  // Entry 0 is the farthest from 29 and is checked before the preload is awaited; loading in list
  // order would have brought it in first.
  EXPECT_FALSE(loader_->TryGet(&entries[0], texture));
  AwaitVoid(std::move(preload));
  EXPECT_EQ(loader_->Count(), 30u);
  EXPECT_EQ(loader_->ProbeCount(), 1);
  // A centre of -5 is clamped to 0. The earlier probe still holds, so the probe count stays at 1.
  AwaitVoid(loader_->PreloadAllAsync(result, entries, -5, {}));
  EXPECT_EQ(loader_->ProbeCount(), 1);
  loader_->Clear();
  EXPECT_FALSE(loader_->TryGet(&entries[3], texture));
  EXPECT_EQ(engine::ContentSystem::LoadedAssetCount(), 0u);
  // Clear also forgot the probe, so this preload probes a second time and loads the images again.
  AwaitVoid(loader_->PreloadAllAsync(result, entries, -5, {}));
  EXPECT_EQ(loader_->ProbeCount(), 2);
  EXPECT_TRUE(loader_->TryGet(&entries[0], texture));
}

TEST_F(ContentGalleryImagesTest, WithoutPreviewContentNothingLoadsUntilCleared) {
  WriteImages(5, false);
  auto result = Result(5);
  AwaitVoid(loader_->PreloadAllAsync(result, result->Entries(), 0, {}));
  // The first preload found no preview content and remembered it; the second starts nothing and
  // does not probe again.
  AwaitVoid(loader_->PreloadAllAsync(result, result->Entries(), 0, {}));
  EXPECT_EQ(loader_->Count(), 0u);
  EXPECT_EQ(loader_->ProbeCount(), 1);
}

}  // namespace
}  // namespace velmora::testing
