#include "gallery/FolderGalleryImageCache.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Files.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Text.h"
#include "engine/scene/ImageCodec.h"

namespace velmora {

FolderGalleryImageCache::FolderGalleryImageCache(std::shared_ptr<ILogService> log) : log_(std::move(log)) {}

FolderGalleryImageCache::~FolderGalleryImageCache() {
  for (auto& worker : workers_) {
    if (worker.thread.joinable()) worker.thread.join();
  }
}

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
  bool decoded = co_await DecodeOnWorkerAsync(path, texture, token);
  if (token.IsCancellationRequested()) {
    engine::Object::Destroy(texture);
    token.ThrowIfCancellationRequested();
  }
  if (!decoded) {
    engine::Object::Destroy(texture);
    Warn("A gallery image file cannot be decoded: " + path);
    co_return nullptr;
  }
  auto previous = textures_.find(copy.Index);
  if (previous != textures_.end() && previous->second != texture) engine::Object::Destroy(previous->second);
  textures_[copy.Index] = texture;
  order_.push_back(copy.Index);
  while (textures_.size() > kCapacity && !order_.empty()) {
    int oldest = order_.front();
    order_.pop_front();
    auto found = textures_.find(oldest);
    if (found == textures_.end()) continue;
    if (engine::IsAlive(found->second)) engine::Object::Destroy(found->second);
    textures_.erase(found);
  }
  co_return texture;
}

engine::Task<bool> FolderGalleryImageCache::DecodeOnWorkerAsync(std::string path,
                                                                std::shared_ptr<engine::Texture2D> texture,
                                                                engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  token.ThrowIfCancellationRequested();
  // Workers that have handed their result over end at once when joined.
  std::erase_if(workers_, [](Worker& worker) {
    if (!worker.finished->load()) return false;
    worker.thread.join();
    return true;
  });
  auto done = std::make_shared<engine::TaskCompletionSource<bool>>();
  auto finished = std::make_shared<std::atomic<bool>>(false);
  // The worker reads the file and decodes it into the texture, which nothing
  // else touches until the result is back on the main thread.
  std::thread thread([path = std::move(path), texture, done, finished]() mutable {
    auto bytes = engine::files::ReadAllBytes(path);
    bool decoded = bytes && engine::ImageCodec::LoadImage(*texture, *bytes);
    engine::MainThreadDispatcher::EnqueueOnMainThread([done, decoded] { done->TrySetResult(decoded); });
    finished->store(true);
  });
  workers_.push_back(Worker{std::move(thread), std::move(finished)});
  co_return co_await done->GetTask();
}

void FolderGalleryImageCache::Clear() {
  for (auto& [index, texture] : textures_) {
    if (engine::IsAlive(texture)) engine::Object::Destroy(texture);
  }
  textures_.clear();
  order_.clear();
}

}  // namespace velmora
