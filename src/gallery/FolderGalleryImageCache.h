#pragma once

#include <deque>
#include <map>
#include <memory>

#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "gallery/IGalleryImageCache.h"

namespace velmora {

// Full-size gallery images read from the catalogue's folder. Files are read
// and decoded by the engine's worker pool under the caller's token (a
// cancelled request ends at once and its file is not read when it has not
// started) and handed back to the main thread; the cache owns the textures
// it made and destroys the oldest beyond 24, each index once in the order.
// Paths that leave the catalogue's folder are refused like missing files,
// and an undecodable file is logged and skipped.
class FolderGalleryImageCache final : public IGalleryImageCache,
                                      public std::enable_shared_from_this<FolderGalleryImageCache> {
 public:
  static constexpr std::size_t kCapacity = 24;
  static constexpr std::string_view kTextureNameFormat = "gallery {0} {1}";

  using Deps = engine::Inject<engine::InjectOptional<ILogService>>;
  explicit FolderGalleryImageCache(std::shared_ptr<ILogService> log);

  bool TryGet(const GalleryEntry* entry, std::shared_ptr<engine::Texture2D>& texture) override;
  engine::Task<std::shared_ptr<engine::Texture2D>> GetAsync(GalleryCatalogResultPtr result, const GalleryEntry* entry,
                                                             engine::CancellationToken token) override;
  void Prefetch(GalleryCatalogResultPtr, const GalleryEntry*) override {}
  void Clear() override;

  std::size_t Count() const { return textures_.size(); }

 private:
  void Keep(int index, const std::shared_ptr<engine::Texture2D>& texture);
  void Warn(std::string_view message) const;

  std::shared_ptr<ILogService> log_;
  std::map<int, std::shared_ptr<engine::Texture2D>> textures_;
  std::deque<int> order_;
};

}  // namespace velmora
