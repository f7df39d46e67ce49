/*
 * Checks the catalogue and the image cache that read a gallery from loose files in a folder. The
 * catalogue tries candidate folders in order and keeps what it found, even when that is nothing.
 * The cache resolves an entry's path against the result's root folder, decodes on the engine's
 * worker threads and owns the textures, destroying the oldest once the bound on count or bytes is
 * passed. Tests run a frame before they check for destruction, so that a destroy carried out with
 * the frame counts too.
 */
#include <atomic>
#include <future>
#include <thread>

#include "engine/core/WorkerPool.h"
#include "gallery/FolderGalleryCatalog.h"
#include "gallery/FolderGalleryImageCache.h"

#include "gallery/GalleryContentTest.h"

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

class FolderGallerySourceTest : public GalleryContentTest {
 protected:
  // This folder is tried before the data folder, which the test with the broken folder relies on.
  fs::path GeneratedGallery() const { return GeneratedDir() / "gallery"; }
  fs::path DataGallery() { return Engine().PersistentDataPath() / "gallery"; }
  GalleryCatalogResultPtr Load() { return Await(catalog_->LoadAsync({}, nullptr)); }

  std::shared_ptr<FolderGalleryCatalog> catalog_ = std::make_shared<FolderGalleryCatalog>(log_);
  std::shared_ptr<FolderGalleryImageCache> cache_ = std::make_shared<FolderGalleryImageCache>(log_);
};

TEST_F(FolderGallerySourceTest, TheLinesFileWinsOverTheDocumentBesideIt) {
  // The text starts with a UTF-8 byte order mark and mixes both line endings with a blank line;
  // none of this may break the parse. The entries are out of order, so the result also shows the
  // sorting by index.
  Write(GeneratedGallery() / "catalog.jsonl", "\xEF\xBB\xBF{\"index\": 2, \"image\": \"b.png\"}\r\n\r\n{\"index\": 1, \"image\": \"a.png\"}\n");
  Write(GeneratedGallery() / "catalog.json", R"({"entries": [{"index": 7, "image": "z.png"}]})");
  Write(GeneratedGallery() / "title.txt", "  Loose files \n");
  auto progress = std::make_shared<RecordingProgress>();
  auto task = catalog_->LoadAsync({}, progress);
  ASSERT_TRUE(task.IsCompleted());  // nothing to wait for
  auto result = task.Result();
  ASSERT_EQ(result->Entries().size(), 2u);
  EXPECT_EQ(result->Entries()[0].ImagePath, "a.png");
  EXPECT_EQ(result->Title(), "Loose files");
  EXPECT_EQ(result->RootFolder(), GeneratedGallery().string());
  EXPECT_EQ(result->SourceName(), GalleryCatalogText::kFolderSourceName);
  ASSERT_EQ(progress->reports.size(), 1u);
  EXPECT_EQ(progress->reports[0], GalleryLoadProgress(1, 0, 0));
}

TEST_F(FolderGallerySourceTest, ABrokenFolderIsPassedOverForTheNextCandidate) {
  // Only a title: not a catalogue folder.
  Write(AssetsDir().parent_path() / "content/gallery/gallery/title.txt", "ignored");
  // One good line does not save the folder: the broken second line rejects the whole text, and the
  // search goes on to the data folder.
  Write(GeneratedGallery() / "catalog.jsonl", "{\"index\": 1, \"image\": \"a.png\"}\n{broken");
  Write(DataGallery() / "catalog.json", R"({"entries": [{"index": 3, "image": "c.png"}]})");
  auto result = Load();
  ASSERT_EQ(result->Entries().size(), 1u);
  EXPECT_EQ(result->RootFolder(), DataGallery().string());
  // Neither the ignored title nor any other comes along from a folder that was passed over.
  EXPECT_EQ(result->Title(), GalleryCatalogText::kDefaultTitle);
  // Only the broken folder is logged; the one holding just a title is passed over silently.
  EXPECT_EQ(log_->Warnings().size(), 1u);
}

TEST_F(FolderGallerySourceTest, NoFolderIsKeptForTheProcess) {
  auto first = Load();
  EXPECT_EQ(first->StatusText(), GalleryCatalogText::kFolderMissingText);
  Write(DataGallery() / "catalog.json", R"({"entries": [{"index": 3, "image": "c.png"}]})");
  // The folder exists by now, yet the same result object comes back, so a missing folder is kept
  // like any other outcome.
  EXPECT_EQ(Load(), first);
}

TEST_F(FolderGallerySourceTest, ImagesDecodeOffTheMainThreadAndStayInsideTheFolder) {
  auto png = AsText(TestPng(5, 3, engine::Color(0, 1, 0, 1)));
  Write(DataGallery() / "images/a.png", png);
  Write(DataGallery() / "broken.png", "not an image");
  Write(DataGallery().parent_path() / "outside.png", png);
  // The result is built without entries: the cache needs it for the root folder, and the entry
  // asked for does not have to be in its list.
  GalleryCatalogResultPtr result = GalleryCatalogText::Parsed("folder", DataGallery().string(), "t", {});
  // The backslash in the path is read as a folder separator. The index and the category make up
  // the texture name checked below.
  GalleryEntry good{0, "muscles", "", "images\\a.png"};
  auto texture = Await(cache_->GetAsync(result, &good, {}));
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Width(), 5);
  EXPECT_EQ(texture->GetName(), "gallery 0 muscles");
  std::shared_ptr<engine::Texture2D> held;
  EXPECT_TRUE(cache_->TryGet(&good, held));
  // The first two paths lead to an existing, readable PNG outside the folder, so only the path
  // rule can refuse them. The other two fail at reading and at decoding. Each of the four logs one
  // warning.
  for (std::string path : {std::string("../outside.png"), (DataGallery().parent_path() / "outside.png").string(), std::string("missing.png"),
                           std::string("broken.png")}) {
    GalleryEntry entry{1, "", "", path};
    EXPECT_FALSE(Await(cache_->GetAsync(result, &entry, {}))) << path;
  }
  EXPECT_EQ(log_->Warnings().size(), 4u);
  EXPECT_EQ(cache_->Count(), 1u);
  cache_->Prefetch(result, &good);
  cache_->Clear();
  Frames(1);
  EXPECT_TRUE(texture->IsDestroyed());
  EXPECT_FALSE(cache_->TryGet(&good, held));
}

TEST_F(FolderGallerySourceTest, The25thImageDestroysTheFirst) {
  auto png = AsText(TestPng(2, 2, engine::Color(1, 0, 0, 1)));
  std::vector<GalleryEntry> entries;
  // That is one image more than the cache's capacity of 24.
  for (int i = 0; i < 25; ++i) {
    Write(DataGallery() / (std::to_string(i) + ".png"), png);
    entries.push_back({i, "", "", std::to_string(i) + ".png"});
  }
  auto result = GalleryCatalogText::Parsed("folder", DataGallery().string(), "t", entries);
  std::vector<std::shared_ptr<engine::Texture2D>> textures;
  // The test keeps a pointer to each texture so that its destroyed state can be asked after the
  // cache has let it go.
  for (const auto& entry : result->Entries()) textures.push_back(Await(cache_->GetAsync(result, &entry, {})));
  Frames(1);
  EXPECT_EQ(cache_->Count(), 24u);
  EXPECT_TRUE(textures[0]->IsDestroyed());
  EXPECT_FALSE(textures[1]->IsDestroyed());
  std::shared_ptr<engine::Texture2D> held;
  EXPECT_FALSE(cache_->TryGet(&result->Entries()[0], held));
}

TEST_F(FolderGallerySourceTest, ImagesBeyond128MebibytesOfPixelsDestroyTheOldest) {
  // 2048 x 2048: 16 MiB of pixels each, so eight fill the bound.
  Write(DataGallery() / "large.png", AsText(engine::ImageCodec::EncodeToPNG(engine::Texture2D(2048, 2048))));
  std::vector<GalleryEntry> entries;
  // The nine entries share one file and differ in index only, yet the cache counts them as
  // separate images.
  for (int i = 0; i < 9; ++i) entries.push_back({i, "", "", "large.png"});
  auto result = GalleryCatalogText::Parsed("folder", DataGallery().string(), "t", entries);
  std::vector<std::shared_ptr<engine::Texture2D>> textures;
  for (int i = 0; i < 8; ++i) textures.push_back(Await(cache_->GetAsync(result, &result->Entries()[i], {})));
  // Eight times 16 MiB is 128 MiB, exactly the bound, and nothing is destroyed yet; the ninth
  // image goes over it.
  EXPECT_EQ(cache_->Bytes(), FolderGalleryImageCache::kByteLimit) << "on the bound";
  EXPECT_FALSE(textures[0]->IsDestroyed());
  ASSERT_TRUE(Await(cache_->GetAsync(result, &result->Entries()[8], {})));
  Frames(1);
  EXPECT_EQ(cache_->Count(), 8u);
  EXPECT_EQ(cache_->Bytes(), FolderGalleryImageCache::kByteLimit);
  EXPECT_TRUE(textures[0]->IsDestroyed());
  EXPECT_FALSE(textures[1]->IsDestroyed());
}

TEST_F(FolderGallerySourceTest, AReloadedImageHasOnePlaceInTheOrder) {
  auto png = AsText(TestPng(2, 2, engine::Color(1, 0, 0, 1)));
  std::vector<GalleryEntry> entries;
  for (int i = 0; i < 25; ++i) {
    Write(DataGallery() / (std::to_string(i) + ".png"), png);
    entries.push_back({i, "", "", std::to_string(i) + ".png"});
  }
  auto result = GalleryCatalogText::Parsed("folder", DataGallery().string(), "t", entries);
  const auto& all = result->Entries();
  auto zero = Await(cache_->GetAsync(result, &all[0], {}));
  engine::Object::Destroy(zero);  // gone under the cache: the next request reads it again
  Frames(1);
  // Images 1 to 22, then 0 again, then 23 fill all 24 places, with image 1 now the oldest.
  for (int i = 1; i <= 22; ++i) ASSERT_TRUE(Await(cache_->GetAsync(result, &all[i], {})));
  auto reloaded = Await(cache_->GetAsync(result, &all[0], {}));
  ASSERT_TRUE(reloaded);
  ASSERT_TRUE(Await(cache_->GetAsync(result, &all[23], {})));
  EXPECT_EQ(cache_->Count(), 24u);
  // The 25th image forces one out. A leftover first place for image 0 would destroy the reloaded
  // texture here instead of image 1.
  ASSERT_TRUE(Await(cache_->GetAsync(result, &all[24], {})));
  Frames(1);
  EXPECT_EQ(cache_->Count(), 24u);
  EXPECT_FALSE(reloaded->IsDestroyed()) << "the newer texture stays";
  std::shared_ptr<engine::Texture2D> held;
  EXPECT_FALSE(cache_->TryGet(&all[1], held)) << "the oldest goes";
}

TEST_F(FolderGallerySourceTest, ReadsRunOnTheEnginesWorkersAndFollowTheCallersToken) {
  Write(DataGallery() / "a.png", AsText(TestPng(2, 2, engine::Color(1, 0, 0, 1))));
  auto result = GalleryCatalogText::Parsed("folder", DataGallery().string(), "t", {});
  GalleryEntry entry{0, "", "", "a.png"};
  // Every worker busy: the read waits in the pool's queue, no thread of its own.
  auto& pool = Engine().Workers();
  std::promise<void> gate;
  // The future is shared because several jobs wait on the same gate, each with its own copy.
  std::shared_future<void> release = gate.get_future().share();
  std::atomic<int> started = 0;
  // One blocking job for each thread occupies the whole pool, and the loop after it waits until
  // all of them have really started.
  for (std::size_t i = 0; i < pool.ThreadCount(); ++i) {
    pool.Post([release, &started] {
      ++started;
      release.wait();
    });
  }
  while (started.load() < static_cast<int>(pool.ThreadCount())) std::this_thread::yield();
  // By now no worker is free, so the read requested next can only be queued.
  engine::CancellationTokenSource leave;
  auto task = cache_->GetAsync(result, &entry, leave.Token());
  EXPECT_EQ(pool.QueuedCount(), 1u);
  leave.Cancel();
  // The read has not started yet, so the task is cancelled without waiting for a worker.
  EXPECT_TRUE(task.IsCanceled()) << "the caller stops waiting at once";
  // The gate has to open before the workers are settled, or they would wait forever. The jobs also
  // refer to the local counter and must not outlive this test.
  gate.set_value();
  SettleWorkers();
  // The abandoned read leaves no texture in the cache, and a new request for the same entry loads
  // it normally.
  EXPECT_EQ(cache_->Count(), 0u);
  EXPECT_TRUE(Await(cache_->GetAsync(result, &entry, {})));
}

}  // namespace
}  // namespace velmora::testing
