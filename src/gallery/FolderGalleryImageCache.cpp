/*
 * Supplies gallery pictures as textures, from memory when a live one is held and otherwise by
 * decoding the entry's file. GetAsync asks TryGet, resolves the path through the catalogue result,
 * awaits the decode job and passes the new texture to Keep, which stores it by Index and destroys
 * what the bounded cache gave up. A missing or undecodable file yields null, while cancellation
 * leaves GetAsync as an exception.
 */
#include "gallery/FolderGalleryImageCache.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Files.h"
#include "engine/core/Text.h"
#include "engine/scene/ImageCodec.h"
#include "engine/scene/ImageDecodeJob.h"

namespace velmora {

FolderGalleryImageCache::FolderGalleryImageCache(std::shared_ptr<ILogService> log) : log_(std::move(log)) {}

void FolderGalleryImageCache::Warn(std::string_view message) const {
  if (log_) log_->Warning(message);
}

bool FolderGalleryImageCache::TryGet(const GalleryEntry* entry, std::shared_ptr<engine::Texture2D>& texture) {
  if (!entry) return false;
  auto* found = textures_.Find(entry->Index);
  // A texture may have been destroyed elsewhere while its pointer is still stored; that counts as
  // a miss, so GetAsync decodes the file again.
  if (!found || !engine::IsAlive(*found)) return false;
  texture = *found;
  return true;
}

engine::Task<std::shared_ptr<engine::Texture2D>> FolderGalleryImageCache::GetAsync(GalleryCatalogResultPtr result,
                                                                                    const GalleryEntry* entry,
                                                                                    engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  if (!result || !entry) co_return nullptr;
  std::shared_ptr<engine::Texture2D> held;
  if (TryGet(entry, held)) co_return held;
  // The caller's entry need not outlive the wait below, so everything after it reads this copy.
  const GalleryEntry copy = *entry;
  std::string path = result->ResolveFilePath(&copy);
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
    Warn("A gallery image file is missing or outside the gallery folder: " +
         (path.empty() ? copy.ImagePath : path));
    co_return nullptr;
  }
  token.ThrowIfCancellationRequested();
  engine::ImageDecodeJob job;
  job.file = path;
  job.options.name = engine::text::Replace(
      engine::text::Replace(kTextureNameFormat, "{0}", std::to_string(copy.Index)), "{1}", copy.Category);
  job.options.pixelBudget = engine::ImageCodec::kScreenPixelBudget;
  // The worker reads the file and decodes it; the texture is made here when
  // it is back. A cancelled token ends the wait at once (the awaited task
  // throws).
  auto decoded = co_await engine::ImageDecodeJob::RunAsync(std::move(job), token);
  auto texture = std::move(decoded.texture);
  if (!texture) {
    Warn("A gallery image file cannot be decoded: " + path + " (" + decoded.error + ")");
    co_return nullptr;
  }
  texture->SetWrap(engine::TextureWrapMode::Clamp);
  texture->SetFilter(engine::FilterMode::Bilinear);
  Keep(copy.Index, texture);
  co_return texture;
}

// Counts four bytes a pixel: a 2048 x 1024 picture is 8 MiB, so sixteen of them fill the byte
// limit before the count limit of 24 matters.
void FolderGalleryImageCache::Keep(int index, const std::shared_ptr<engine::Texture2D>& texture) {
  // One place in the order per index: a reloaded one is the newest.
  const std::size_t bytes = static_cast<std::size_t>(texture->Width()) * static_cast<std::size_t>(texture->Height()) * 4;
  // The new texture is passed as the one to spare, since GetAsync is about to return it.
  DestroyAll(textures_.Put(index, texture, bytes), texture);
}

void FolderGalleryImageCache::DestroyAll(const std::vector<Textures::Entry>& entries,
                                         const std::shared_ptr<engine::Texture2D>& kept) {
  for (const auto& entry : entries) {
    if (entry.value != kept && engine::IsAlive(entry.value)) engine::Object::Destroy(entry.value);
  }
}

// With null as the spared texture, one handed out earlier and still cached is destroyed too.
void FolderGalleryImageCache::Clear() { DestroyAll(textures_.TakeAll(), nullptr); }

}  // namespace velmora
