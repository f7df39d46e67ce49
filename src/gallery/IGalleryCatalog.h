#pragma once

#include <memory>

#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"
#include "gallery/GalleryCatalogResult.h"
#include "gallery/GalleryLoadProgress.h"
#include "scene/assets/Progress.h"

namespace velmora {

using GalleryProgressPtr = std::shared_ptr<IProgress<GalleryLoadProgress>>;

// The gallery catalogue. LoadAsync never yields null: expected failures are
// a result with no entries and a status text saying why; the task ends
// cancelled when the token is cancelled. Progress reports (the sink may be
// null) are made synchronously on the main thread.
class IGalleryCatalog {
 public:
  virtual ~IGalleryCatalog() = default;
  virtual engine::Task<GalleryCatalogResultPtr> LoadAsync(engine::CancellationToken token,
                                                          GalleryProgressPtr progress) = 0;
};

}  // namespace velmora
