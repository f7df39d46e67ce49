#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"
#include "engine/scene/Texture2D.h"

namespace velmora::learning {

// Pictures by reference: absolute web addresses, backend paths, backend media
// references or built-in image paths. Textures are kept in memory (within a
// bound), remote bytes on disk, and one reference is fetched at most once at
// a time.
class IRemoteImageCache {
 public:
  virtual ~IRemoteImageCache() = default;

  // Whether the texture is in memory now; never reads a file, decodes or
  // downloads (GetImageAsync does, off the main thread).
  virtual bool TryGetCached(std::string_view reference, std::shared_ptr<engine::Texture2D>& texture) = 0;
  // The texture, or null when it cannot be obtained. A blank reference gives
  // null, a cancelled token a cancelled task; nothing else faults.
  virtual engine::Task<std::shared_ptr<engine::Texture2D>> GetImageAsync(std::string reference,
                                                                          engine::CancellationToken token) = 0;
};

}  // namespace velmora::learning
