#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TextAsset.h"

namespace engine {

// Built-in content by resource path: a '/'-separated path below the assets
// folder, without the file extension ("localization/en/ui" finds
// assets/localization/en/ui.json). The build's generated content folder is
// searched after the assets folder. A missing resource is an empty result,
// never an exception; a path that is absolute or climbs out of the folder
// ("..") is refused with a warning.
class Resources {
 public:
  static std::shared_ptr<TextAsset> LoadText(std::string_view path);
  // The file behind a resource path (any extension), if there is one.
  static std::optional<std::filesystem::path> Locate(std::string_view path,
                                                     const std::vector<std::string>& extensions = TextExtensions());
  // Whether a resource path is acceptable (relative, no "..", no empty part).
  static bool IsSafePath(std::string_view path);
  static const std::vector<std::string>& TextExtensions();
};

}  // namespace engine
