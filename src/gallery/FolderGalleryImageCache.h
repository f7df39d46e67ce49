#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "app/logging/ILogService.h"
#include "engine/core/BoundedCache.h"
#include "engine/core/Container.h"
#include "gallery/IGalleryImageCache.h"

namespace velmora {

// Full-size gallery images read from the catalogue's folder. Files are read
// and decoded by the engine's worker pool under the caller's token (a
// cancelled request ends at once and its file is not read when it has not
// started) and handed back to the main thread; a picture may declare at most
// the screen's budget of pixels. The cache owns the textures it made and
// destroys the oldest beyond 24 or beyond 128 MiB of pixels (the newest
// always stays), each index once in the order. Paths that leave the
// catalogue's folder are refused like missing files, and an undecodable
// file is logged and skipped.
class FolderGalleryImageCache final : public IGalleryImageCache,
                                      public std::enable_shared_from_this<FolderGalleryImageCache> {
 public:
  static constexpr std::size_t kCapacity = 24;
  static constexpr std::size_t kByteLimit = std::size_t{128} << 20;
  static constexpr std::string_view kTextureNameFormat = "gallery {0} {1}";

  using Deps = engine::Inject<engine::InjectOptional<ILogService>>;
  explicit FolderGalleryImageCache(std::shared_ptr<ILogService> log);

  bool TryGet(const GalleryEntry* entry, std::shared_ptr<engine::Texture2D>& texture) override;
  engine::Task<std::shared_ptr<engine::Texture2D>> GetAsync(GalleryCatalogResultPtr result, const GalleryEntry* entry,
                                                             engine::CancellationToken token) override;
  void Prefetch(GalleryCatalogResultPtr, const GalleryEntry*) override {}
  void Clear() override;

  std::size_t Count() const { return textures_.Count(); }
  std::size_t Bytes() const { return textures_.Bytes(); }

 private:
  using Textures = engine::BoundedCache<int, std::shared_ptr<engine::Texture2D>>;
  void Keep(int index, const std::shared_ptr<engine::Texture2D>& texture);
  // Destroys the textures of the entries that went, except `kept`.
  static void DestroyAll(const std::vector<Textures::Entry>& entries, const std::shared_ptr<engine::Texture2D>& kept);
  void Warn(std::string_view message) const;

  std::shared_ptr<ILogService> log_;
  Textures textures_{{kCapacity, kByteLimit}};
};

}  // namespace velmora
