#pragma once

#include <memory>
#include <string_view>

#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"
#include "engine/scene/Texture2D.h"

namespace velmora::sections {

using TexturePtr = std::shared_ptr<engine::Texture2D>;

// What the section and story screens use of the remote image cache: pictures
// by address (web addresses, backend paths, picture keys with the link prefix,
// built-in resource paths). The composition root binds the learning
// subsystem's cache behind it.
class IRemoteImageCache {
 public:
  // A picture-key address starts so; its query starts at the query mark.
  static constexpr std::string_view LinkPrefix = "media:";
  static constexpr std::string_view QueryMark = "?";

  virtual ~IRemoteImageCache() = default;
  // A picture available without a download; null for a blank address.
  virtual TexturePtr TryGetCached(std::string_view address) = 0;
  // Null when there is none; a cancelled token cancels the task; other
  // failures may fault it, and every caller catches them.
  virtual engine::Task<TexturePtr> GetImageAsync(std::string address, engine::CancellationToken token) = 0;
};

}  // namespace velmora::sections
