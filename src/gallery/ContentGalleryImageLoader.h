#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "gallery/ContentTextureLoads.h"
#include "gallery/IGalleryImageLoader.h"

namespace velmora {

// Preview images from the content system: every preview of a list, nearest
// to the centre first, one load at a time with a frame between every 12
// loads, kept until Clear. Whether the build carries previews at all is
// probed once (with the first entry's key) and remembered until Clear.
class ContentGalleryImageLoader final : public IGalleryImageLoader,
                                        public std::enable_shared_from_this<ContentGalleryImageLoader> {
 public:
  static constexpr int kLoadsPerFrame = 12;

  using Deps = engine::Inject<>;
  ContentGalleryImageLoader() = default;

  bool TryGet(const GalleryEntry* entry, std::shared_ptr<engine::Texture2D>& texture) override;
  engine::Task<void> PreloadAllAsync(GalleryCatalogResultPtr result, std::vector<GalleryEntry> entries, int centre,
                                     engine::CancellationToken token) override;
  void Clear() override;

  std::size_t Count() const { return loads_.Count(); }
  // How often the availability probe asked the content system.
  int ProbeCount() const { return probes_; }

 private:
  engine::Task<bool> IsAvailableAsync(const std::vector<GalleryEntry>& entries, engine::CancellationToken token);

  ContentTextureLoads loads_;
  std::optional<bool> available_;
  int probes_ = 0;
};

}  // namespace velmora
