/*
 * Reads the search configuration and the name indexes from text resources into records. The Load
 * methods fetch an asset and pass its text to the matching Parse method, which logs a failure when
 * given a log and returns an empty result instead of throwing it on.
 */
#include "settings_tools/search/SearchDataFiles.h"

#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/core/Text.h"

namespace velmora {

std::string SearchDataFiles::IndexPath(std::string_view moduleId, std::string_view languageCode, PathCase pathCase) {
  std::string rest = std::string(moduleId) + std::string(kIndexSeparator) + std::string(languageCode);
  // The prefix is added afterwards and keeps its case; only the module, separator and language are
  // lowered.
  if (pathCase == PathCase::LowerAfterPrefix) rest = engine::text::ToLower(rest);
  return std::string(kIndexPrefix) + rest;
}

std::optional<SearchConfig> SearchDataFiles::LoadConfig(ILogService* log, bool logMissing) {
  auto asset = engine::Resources::LoadText(kConfigPath);
  if (!asset) {
    if (logMissing && log) log->Error("The search configuration " + std::string(kConfigPath) + " is missing.");
    return std::nullopt;
  }
  // logMissing has no say here: text that cannot be parsed is reported either way.
  return ParseConfig(asset->Text(), log);
}

std::optional<SearchConfig> SearchDataFiles::ParseConfig(std::string_view text, ILogService* log) {
  std::string error;
  auto config = engine::json::TryDeserialize<SearchConfig>(text, &error);
  if (!config && log) {
    log->Error("The search configuration " + std::string(kConfigPath) + " cannot be read: " + error +
               "; the search finds nothing.");
  }
  return config;
}

std::vector<SearchIndexEntry> SearchDataFiles::ParseIndex(std::string_view text, std::string_view path,
                                                          ILogService* log) {
  std::string error;
  auto index = engine::json::TryDeserialize<SearchIndex>(text, &error);
  if (!index) {
    if (log) log->Error("The search index " + std::string(path) + " cannot be read: " + error + "; it is skipped.");
    return {};
  }
  // Valid JSON without an entry list counts as an empty index and is not logged.
  return index->Entries ? std::move(*index->Entries) : std::vector<SearchIndexEntry>{};
}

std::vector<SearchIndexEntry> SearchDataFiles::LoadIndex(std::string_view languageCode, ILogService* log,
                                                         PathCase pathCase) {
  std::vector<SearchIndexEntry> all;
  for (auto module : kModuleIds) {
    std::string path = IndexPath(module, languageCode, pathCase);
    auto asset = engine::Resources::LoadText(path);
    // A missing module file is passed over without a log line, and the remaining modules still
    // load.
    if (!asset) continue;
    auto entries = ParseIndex(asset->Text(), path, log);
    // Appending per module keeps the order of kModuleIds; the entries are moved, as the local
    // vector is not used again.
    all.insert(all.end(), std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
  }
  return all;
}

}  // namespace velmora
