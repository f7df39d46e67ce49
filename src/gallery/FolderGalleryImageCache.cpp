#include "gallery/FolderGalleryImageCache.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Files.h"
#include "engine/core/Text.h"
#include "engine/core/WorkerPool.h"
#include "engine/scene/ImageCodec.h"

namespace velmora {

FolderGalleryImageCache::FolderGalleryImageCache(std::shared_ptr<ILogService> log) : log_(std::move(log)) {}

void FolderGalleryImageCache::Warn(std::string_view message) const {
  if (log_) log_->Warning(message);
}

bool FolderGalleryImageCache::TryGet(const GalleryEntry* entry, std::shared_ptr<engine::Texture2D>& texture) {
  if (!entry) return false;
  auto found = textures_.find(entry->Index);
  if (found == textures_.end() || !engine::IsAlive(found->second)) return false;
  texture = found->second;
  return true;
}

engine::Task<std::shared_ptr<engine::Texture2D>> FolderGalleryImageCache::GetAsync(GalleryCatalogResultPtr result,
                                                                                    const GalleryEntry* entry,
                                                                                    engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  if (!result || !entry) co_return nullptr;
  std::shared_ptr<engine::Texture2D> held;
  if (TryGet(entry, held)) co_return held;
  const GalleryEntry copy = *entry;
  std::string path = result->ResolveFilePath(&copy);
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
    Warn("A gallery image file is missing or outside the gallery folder: " +
         (path.empty() ? copy.ImagePath : path));
    co_return nullptr;
  }
  token.ThrowIfCancellationRequested();
  std::string name = engine::text::Replace(
      engine::text::Replace(kTextureNameFormat, "{0}", std::to_string(copy.Index)), "{1}", copy.Category);
  auto texture = std::make_shared<engine::Texture2D>(2, 2, name);
  texture->SetWrap(engine::TextureWrapMode::Clamp);
  texture->SetFilter(engine::FilterMode::Bilinear);
  // The worker reads the file and decodes it into the texture, which nothing
  // else touches until the result is back on the main thread. A cancelled
  // token ends the wait at once (the awaited task throws).
  const bool decoded = co_await engine::WorkerPool::Current().RunAsync<bool>(
      [path, texture](const engine::CancellationToken& job) {
        if (job.IsCancellationRequested()) return false;
        auto bytes = engine::files::ReadAllBytes(path);
        return bytes && engine::ImageCodec::LoadImage(*texture, *bytes);
      },
      token);
  if (!decoded) {
    engine::Object::Destroy(texture);
    Warn("A gallery image file cannot be decoded: " + path);
    co_return nullptr;
  }
  Keep(copy.Index, texture);
  co_return texture;
}

void FolderGalleryImageCache::Keep(int index, const std::shared_ptr<engine::Texture2D>& texture) {
  auto previous = textures_.find(index);
  if (previous != textures_.end()) {
    if (previous->second != texture && engine::IsAlive(previous->second)) engine::Object::Destroy(previous->second);
    // One place in the order per index: a reloaded one is the newest.
    std::erase(order_, index);
  }
  textures_[index] = texture;
  order_.push_back(index);
  while (textures_.size() > kCapacity && !order_.empty()) {
    int oldest = order_.front();
    order_.pop_front();
    auto found = textures_.find(oldest);
    if (found == textures_.end()) continue;
    if (engine::IsAlive(found->second)) engine::Object::Destroy(found->second);
    textures_.erase(found);
  }
}

void FolderGalleryImageCache::Clear() {
  for (auto& [index, texture] : textures_) {
    if (engine::IsAlive(texture)) engine::Object::Destroy(texture);
  }
  textures_.clear();
  order_.clear();
}

}  // namespace velmora
