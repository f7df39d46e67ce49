#pragma once

#include <vector>

#include "backend/BackendRoutes.h"
#include "engine/core/JsonRecord.h"
#include "learning/CatalogEntry.h"

namespace velmora::learning {

// The built-in catalogue asset of one language: entries only; the catalogue
// supplies sections, version and language.
struct CatalogFile {
  std::vector<CatalogEntry> Entries;
};
VELMORA_JSON_RECORD(CatalogFile, (Entries, routes::json::catalog::kEntries))

}  // namespace velmora::learning
