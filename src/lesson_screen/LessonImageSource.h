#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"
#include "engine/scene/Texture2D.h"
#include "learning/IRemoteImageCache.h"

namespace velmora {

// The pictures a lesson text names: through the remote image cache when the
// view has one, else from the built-in resources. A path from the text only
// ever resolves inside the built-in resources (an absolute path or one with
// ".." is refused); a web address needs the cache.
class LessonImageSource {
 public:
  static constexpr std::string_view kResourcePrefixes[2] = {"Assets/Resources/", "Resources/"};

  // The resource path of a text's image reference: separators as '/', line
  // breaks removed, quotes and the resources folder prefix taken off, the
  // file extension dropped.
  static std::string NormalizeResourcePath(std::string_view source);
  static bool IsWebAddress(std::string_view source);
  // Null for a blank, unsafe or missing source.
  static std::shared_ptr<engine::Texture2D> LoadBuiltIn(std::string_view source);
  static engine::Task<std::shared_ptr<engine::Texture2D>> LoadImageAsync(
      std::shared_ptr<learning::IRemoteImageCache> cache, std::string source, engine::CancellationToken token);
};

}  // namespace velmora
