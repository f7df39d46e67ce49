#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/logging/ILogService.h"
#include "settings_tools/search/SearchRecords.h"
#include "ui/localization/LocalizationNames.h"

namespace velmora {

// The built-in search data that the search screen, the home screen and the
// main viewer read: one configuration that groups item keys under the
// content id that opens them, and one name index per content module and
// language, found where the localization dictionaries are:
//
//   assets/search/config.json                        { "entries": [ { "key": "bone_system", "items": [...] } ] }
//   assets/localization/dictionaries/<module>/<code>.json
//                                                    { "entries": [ { "name": "Femur", "key": "Femur.lt", "type": "bone" } ] }
//
// A language's index is the concatenation of its nine module files in
// module order. A missing file contributes nothing; a file that is not valid
// JSON, or does not fit the record, is logged and contributes nothing.
class SearchDataFiles {
 public:
  static constexpr std::string_view kConfigPath = "search/config";
  static constexpr std::string_view kIndexPrefix = LocalizationNames::DictionaryPrefix;
  static constexpr std::string_view kIndexSeparator = LocalizationNames::DictionarySeparator;
  // Indexes exist for these two languages only.
  static constexpr std::string_view kRussian = LocalizationNames::Russian;
  static constexpr std::string_view kEnglish = LocalizationNames::English;

  // The nine content modules, in index order. The first is the default
  // section; every module id is a content package key.
  static constexpr std::array<std::string_view, 9> kModuleIds = {
      "bone", "muscle", "organ", "artery", "vein", "ligament", "skin", "nerveroot", "fascia"};

  // How an index path is written: as built, or lower-cased after the prefix
  // (the search screen's form).
  enum class PathCase { AsBuilt, LowerAfterPrefix };

  // <prefix><module><separator><language>.
  static std::string IndexPath(std::string_view moduleId, std::string_view languageCode,
                               PathCase pathCase = PathCase::AsBuilt);

  // The configuration, or none when the asset is missing (an error is logged
  // only when logMissing is set) or unreadable (always logged).
  static std::optional<SearchConfig> LoadConfig(ILogService* log, bool logMissing = false);
  static std::optional<SearchConfig> ParseConfig(std::string_view text, ILogService* log);

  // One language's index over the nine modules.
  static std::vector<SearchIndexEntry> LoadIndex(std::string_view languageCode, ILogService* log,
                                                 PathCase pathCase = PathCase::AsBuilt);
  // The entries of one module file's text (none for text that does not parse,
  // which is logged with the path).
  static std::vector<SearchIndexEntry> ParseIndex(std::string_view text, std::string_view path, ILogService* log);
};

}  // namespace velmora
