#pragma once

#include <memory>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"
#include "engine/scene/Texture2D.h"
#include "gallery/GalleryCatalogResult.h"
#include "gallery/GalleryEntry.h"

namespace velmora {

// Small preview images of the gallery, loaded ahead nearest first and kept
// until cleared.
class IGalleryImageLoader {
 public:
  virtual ~IGalleryImageLoader() = default;
  virtual bool TryGet(const GalleryEntry* entry, std::shared_ptr<engine::Texture2D>& texture) = 0;
  // Ends when every preview of the entries is loaded or skipped.
  virtual engine::Task<void> PreloadAllAsync(GalleryCatalogResultPtr result, std::vector<GalleryEntry> entries,
                                             int centre, engine::CancellationToken token) = 0;
  // Releases everything and forgets whether previews exist.
  virtual void Clear() = 0;
};

}  // namespace velmora
