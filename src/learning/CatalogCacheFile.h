#pragma once

#include <filesystem>
#include <string_view>

#include "app/logging/ILogService.h"
#include "learning/CatalogDocument.h"

namespace velmora::learning {

// One cache file per language in the data folder, holding the content
// service's document as it came. Writes go to a temporary file that is moved
// into place, so a reader never sees half a file.
class CatalogCacheFile {
 public:
  static constexpr std::string_view kFolder = "catalog";
  static constexpr std::string_view kFilePrefix = "catalog_";
  static constexpr std::string_view kExtension = ".json";

  // <data>/catalog/catalog_<language>.json, the language normalised.
  static std::filesystem::path GetCatalogCacheFilePath(std::string_view language);
  // Writes the document as compact UTF-8 JSON without a byte-order mark; a
  // failure is a warning and changes nothing else.
  static void WriteCacheFile(const CatalogDocument& document, std::string_view language, ILogService& log);
};

}  // namespace velmora::learning
