#pragma once

#include <memory>

#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"
#include "engine/scene/Texture2D.h"
#include "gallery/GalleryCatalogResult.h"
#include "gallery/GalleryEntry.h"

namespace velmora {

// The gallery's full-size images, kept in a bounded cache. Textures belong
// to the cache: callers never destroy them, and a texture may be released
// when it leaves the cache.
class IGalleryImageCache {
 public:
  virtual ~IGalleryImageCache() = default;
  // The cached texture of the entry; never starts a load.
  virtual bool TryGet(const GalleryEntry* entry, std::shared_ptr<engine::Texture2D>& texture) = 0;
  // The entry's texture, loaded when needed; null when it cannot be had.
  virtual engine::Task<std::shared_ptr<engine::Texture2D>> GetAsync(GalleryCatalogResultPtr result,
                                                                     const GalleryEntry* entry,
                                                                     engine::CancellationToken token) = 0;
  // Starts or keeps loading the neighbours of the entry; returns at once.
  virtual void Prefetch(GalleryCatalogResultPtr result, const GalleryEntry* entry) = 0;
  // Stops the prefetch and releases everything.
  virtual void Clear() = 0;
};

}  // namespace velmora
