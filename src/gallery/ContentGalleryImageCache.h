#pragma once

#include <deque>
#include <memory>
#include <string>

#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "gallery/ContentTextureLoads.h"
#include "gallery/IGalleryImageCache.h"

namespace velmora {

// Full-size gallery images from the content system. Completed loads are kept
// in loading order (one place per key) up to a capacity that follows the
// machine's memory; the oldest load is released first, however recently it
// was shown. Around each
// shown image the neighbours are loaded ahead one at a time; the prefetch
// restarts only when the position moved further than the recentre distance.
class ContentGalleryImageCache final : public IGalleryImageCache,
                                       public std::enable_shared_from_this<ContentGalleryImageCache> {
 public:
  // Below this much memory (MB) the small limits apply.
  static constexpr int kSmallDeviceMemoryMb = 6144;
  static constexpr int kSmallCapacity = 112;
  static constexpr int kCapacity = 160;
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
  static int PrefetchRadius();
  static int RecentreDistance();

  std::size_t Count() const { return loads_.Count(); }
  int PrefetchCentre() const { return prefetchCentre_; }

 private:
  engine::Task<std::shared_ptr<engine::Texture2D>> LoadByKeyAsync(std::string key, engine::CancellationToken token,
                                                                   bool logFailures);
  engine::Task<void> PrefetchAroundAsync(GalleryCatalogResultPtr result, int centre, engine::CancellationToken token);
  void Trim();
  void StopPrefetch();
  void Warn(std::string_view message) const;

  std::shared_ptr<ILogService> log_;
  ContentTextureLoads loads_;
  std::deque<std::string> order_;
  std::unique_ptr<engine::CancellationTokenSource> prefetch_;
  int prefetchCentre_ = -1;
};

}  // namespace velmora
