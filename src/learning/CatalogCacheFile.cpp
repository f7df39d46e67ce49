/*
 * Saves a catalogue document as JSON under a path built from its language; spellings that
 * normalise alike share one file.
 */
#include "learning/CatalogCacheFile.h"

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "learning/CatalogLanguage.h"

namespace velmora::learning {

std::filesystem::path CatalogCacheFile::GetCatalogCacheFilePath(std::string_view language) {
  // A language normalised to "en" gives catalog_en.json.
  const std::string name = std::string(kFilePrefix) + CatalogLanguage::Normalize(language) + std::string(kExtension);
  return engine::Application::PersistentDataPath() / kFolder / name;
}

void CatalogCacheFile::WriteCacheFile(const CatalogDocument& document, std::string_view language, ILogService& log) {
  const auto path = GetCatalogCacheFilePath(language);
  try {
    std::string error;
    if (!engine::files::WriteAtomically(path, engine::json::Serialize(document), &error)) {
      log.Warning("Catalogue cache not written: " + error);
    }
  } catch (const std::exception& e) {
    // An exception from serialising or writing ends as a warning, just like a false result, so the
    // caller carries on.
    log.Warning(std::string("Catalogue cache not written: ") + e.what());
  }
}

}  // namespace velmora::learning
