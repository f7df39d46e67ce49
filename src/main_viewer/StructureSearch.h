#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/logging/ILogService.h"
#include "main_viewer/ViewerTexts.h"
#include "settings_tools/search/FoldedNameList.h"
#include "settings_tools/search/SearchRecords.h"
#include "settings_tools/search/SearchRules.h"
#include "ui/screens/ScreenArgs.h"

namespace velmora {

// One row of the main viewer's search results.
struct SearchResultRow {
  std::string GroupTitle;
  // The display name with its side label, the query highlighted (rich text).
  std::string Label;
  // The owning group's key, '|', the structure key.
  std::string Key;
};

// The structure search of the main viewer's search pop-up, over the
// built-in search data read once (both indexes). A query is searched in the
// Russian index when it holds a Cyrillic letter, else in the English one;
// the first 30 name hits are taken before hits that no group lists are
// dropped, so fewer rows can result.
class StructureSearch {
 public:
  static constexpr std::size_t kMaxCandidates = 30;
  static constexpr std::string_view kHighlightOpen = "<b>";
  static constexpr std::string_view kHighlightClose = "</b>";
  static constexpr std::string_view kGroupTitleKey = "viewer.search.group";
  static constexpr std::string_view kGroupTitleFallback = "Structures";
  // The content-selection marker and the part prefixes of the search data.
  static constexpr std::string_view kContentSelectionMarker = search_rules::kContentSelectionMarker;
  static constexpr std::string_view kShortPartPrefix = search_rules::kShortPartPrefix;
  static constexpr std::string_view kFullPartPrefix = search_rules::kFullPartPrefix;

  // Reads the built-in configuration and both indexes; unreadable files are
  // logged and read as empty, so a broken file never stops the screen.
  StructureSearch(ViewerTexts texts, ILogService* log);
  StructureSearch(ViewerTexts texts, std::optional<SearchConfig> config, std::vector<SearchIndexEntry> russianIndex,
                  std::vector<SearchIndexEntry> englishIndex);

  // The owner table points into the configuration: no copies.
  StructureSearch(const StructureSearch&) = delete;
  StructureSearch& operator=(const StructureSearch&) = delete;

  std::vector<SearchResultRow> Search(std::string_view query) const;

  // Every occurrence of the query (ignoring case, taken literally) wrapped in
  // the viewer's highlight tags.
  static std::string HighlightMatch(std::string_view text, std::string_view query);
  // The loading screen's arguments for a chosen row key; none for a key
  // without the separator.
  static std::optional<ScreenArgs> LoadingArgumentsFor(std::string_view rowKey);
  // The group key brought to the full part prefix.
  static std::string NormalizePartKey(std::string_view groupKey);

  const std::optional<SearchConfig>& Config() const { return config_; }
  const std::vector<SearchIndexEntry>& RussianIndex() const { return russianIndex_; }
  const std::vector<SearchIndexEntry>& EnglishIndex() const { return englishIndex_; }

 private:
  ViewerTexts texts_;
  std::optional<SearchConfig> config_;
  std::vector<SearchIndexEntry> russianIndex_;
  std::vector<SearchIndexEntry> englishIndex_;
  // Worked out once: the names of both indexes folded, and each item key's
  // owning group (the first in size order that lists it).
  FoldedNameList russianNames_;
  FoldedNameList englishNames_;
  std::unordered_map<std::string, const SearchConfigEntry*> ownerOfKey_;
};

}  // namespace velmora
