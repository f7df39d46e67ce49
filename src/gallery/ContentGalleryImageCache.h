#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_set>

#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "gallery/ContentTextureLoads.h"
#include "gallery/IGalleryImageCache.h"

namespace velmora {

// Full-size gallery images from the content system. Completed loads are kept
// in loading order (one place per key) up to a capacity and a byte bound
// (of their pixels) that follow the machine's memory; the oldest load is
// released first, however recently it was shown, except the image asked for
// last (the one on the screen). Around each shown image the neighbours are
// loaded ahead one at a time, nearest first; the prefetch restarts only when
// the position moved further than the recentre distance. It makes room only
// by releasing images outside its window, and ends where the window no
// longer fits in the bound.
class ContentGalleryImageCache final : public IGalleryImageCache,
                                       public std::enable_shared_from_this<ContentGalleryImageCache> {
 public:
  // Below this much memory (MB) the small limits apply.
  static constexpr int kSmallDeviceMemoryMb = 6144;
  static constexpr int kSmallCapacity = 112;
  static constexpr int kCapacity = 160;
  static constexpr std::size_t kSmallByteLimit = std::size_t{256} << 20;
  static constexpr std::size_t kByteLimit = std::size_t{512} << 20;
  static constexpr int kSmallPrefetchRadius = 48;
  static constexpr int kPrefetchRadius = 72;

  using Deps = engine::Inject<engine::InjectOptional<ILogService>>;
  explicit ContentGalleryImageCache(std::shared_ptr<ILogService> log);
  ~ContentGalleryImageCache() override;

  bool TryGet(const GalleryEntry* entry, std::shared_ptr<engine::Texture2D>& texture) override;
  engine::Task<std::shared_ptr<engine::Texture2D>> GetAsync(GalleryCatalogResultPtr result, const GalleryEntry* entry,
                                                             engine::CancellationToken token) override;
  void Prefetch(GalleryCatalogResultPtr result, const GalleryEntry* entry) override;
  void Clear() override;

  // The limits for the memory the engine reports now.
  static int Capacity();
  static std::size_t ByteLimit();
  static int PrefetchRadius();
  static int RecentreDistance();

  std::size_t Count() const { return loads_.Count(); }
  std::size_t Bytes() const { return loads_.Bytes(); }
  int PrefetchCentre() const { return prefetchCentre_; }

 private:
  // Loads and keeps the key's image; room is made by releasing the oldest
  // images other than the one shown and the `spared` ones.
  engine::Task<ContentTextureLoads::Outcome> LoadByKeyAsync(std::string key, engine::CancellationToken token,
                                                             bool logFailures,
                                                             const std::unordered_set<std::string>* spared = nullptr);
  engine::Task<void> PrefetchAroundAsync(GalleryCatalogResultPtr result, int centre, engine::CancellationToken token);
  void StopPrefetch();
  void Warn(std::string_view message) const;

  std::shared_ptr<ILogService> log_;
  ContentTextureLoads loads_;
  // The key of the image asked for last: never released to make room.
  std::string shownKey_;
  std::unique_ptr<engine::CancellationTokenSource> prefetch_;
  int prefetchCentre_ = -1;
};

}  // namespace velmora
