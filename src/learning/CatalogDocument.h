#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backend/BackendRoutes.h"
#include "engine/core/JsonRecord.h"
#include "learning/CatalogEntry.h"
#include "learning/CatalogSection.h"
#include "learning/StructureInfoDocument.h"

namespace velmora::learning {

// One language's catalogue, as the content service sends it and as the cache
// file holds it. Info is carried and written back unchanged.
struct CatalogDocument {
  std::string Version;
  std::optional<std::string> Info;
  // The language the document is for; compared trimmed and lower-cased.
  std::optional<std::string> Language;
  std::vector<CatalogSection> Sections;
  std::vector<CatalogEntry> Entries;
  // Camera views handed to the structure info table on every apply.
  std::optional<StructureInfoDocument> StructureInfo;
};
VELMORA_JSON_RECORD(CatalogDocument, (Version, routes::json::catalog::kVersion), (Info, routes::json::catalog::kInfo), (Language, routes::json::catalog::kLanguage),
                    (Sections, routes::json::catalog::kSections), (Entries, routes::json::catalog::kEntries), (StructureInfo, routes::json::catalog::kStructureInfo))

}  // namespace velmora::learning
