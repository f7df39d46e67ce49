#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/logging/ILogService.h"
#include "home/HomeTexts.h"
#include "settings_tools/search/FoldedNameList.h"
#include "settings_tools/search/SearchRecords.h"
#include "settings_tools/search/SearchRules.h"
#include "ui/screens/ScreenArgs.h"

namespace velmora {

// One row of the home screen's result list: the group header it goes
// under, the text shown (with rich-text highlight markup) and the value the
// row opens ("<content key>|<structure key>").
struct HomeSearchRow {
  std::string GroupTitle;
  std::string Display;
  std::string Value;
  friend bool operator==(const HomeSearchRow&, const HomeSearchRow&) = default;
};

// The home screen's built-in search over the search data files (the
// configuration and the per-module name indexes in Russian and English),
// read once. A query in Cyrillic searches the Russian index only; any other
// query first searches the configuration's structure keys and falls back
// to the English index when they give nothing. Every step lists at most 150
// candidates. A row shows the structure's display name in the user's
// language.
//
// What a row opens is worked out when the data is read; a structure's
// display name (and its folded form, which the highlight is found in) the
// first time it is shown, kept until the language changes. A keystroke then
// matches, copies and highlights; written into the rows of the last
// keystroke, it allocates nothing for a row once the rows have grown to fit.
class HomeSearch {
 public:
  static constexpr std::size_t kMaxCandidates = 150;
  static constexpr std::string_view kGroupTitleKey = "home.search.group";
  static constexpr std::string_view kGroupTitleFallback = "Structures";

  // Reads the search data files (a malformed file is logged and left out).
  HomeSearch(HomeTexts texts, ILogService* log);
  HomeSearch(HomeTexts texts, std::optional<SearchConfig> config, std::vector<SearchIndexEntry> russianIndex,
             std::vector<SearchIndexEntry> englishIndex);

  // The owner table points into the configuration: no copies.
  HomeSearch(const HomeSearch&) = delete;
  HomeSearch& operator=(const HomeSearch&) = delete;

  std::vector<HomeSearchRow> Search(std::string_view query);
  // The rows for the query written over rows, reusing the strings of the
  // rows already there.
  void Search(std::string_view query, std::vector<HomeSearchRow>& rows);
  // What the loading screen opens for a chosen row value; none for a value
  // without two '|' parts.
  static std::optional<ScreenArgs> OpenArgumentsFor(std::string_view value);
  static std::string HighlightMatch(std::string_view text, std::string_view query);

  bool HasConfig() const { return config_.has_value(); }
  std::size_t IndexSize(bool russian) const { return russian ? russianIndex_.size() : englishIndex_.size(); }

 private:
  // A structure's display name as a row shows it, and its folded form.
  struct ShownName {
    std::string text;
    std::string folded;
    bool known = false;
    bool keepsOffsets = false;
  };
  // What the rows of one searchable list show: the value each item opens
  // (empty for an index name whose key no group lists) and the display
  // names shown so far, in the language they were worked out in.
  struct RowSource {
    std::vector<std::string> values;
    std::vector<ShownName> names;
    std::string language;
  };

  // Drops the names shown in another language than this one.
  static void KeepNamesIn(RowSource& source, const std::string& language);
  const ShownName& NameOf(RowSource& source, std::size_t item, std::string_view key, std::string_view indexName);
  void PutRow(HomeSearchRow& row, const std::string& groupTitle, const std::string& value, const ShownName& name,
              std::string_view query, std::string_view foldedQuery) const;

  HomeTexts texts_;
  std::optional<SearchConfig> config_;
  std::vector<SearchIndexEntry> russianIndex_;
  std::vector<SearchIndexEntry> englishIndex_;
  // The names of both indexes, folded once.
  FoldedNameList russianNames_;
  FoldedNameList englishNames_;
  // Worked out once from the configuration: every distinct name with the
  // group that lists it in the order a full scan gives (a query's names are
  // those of them that hold it, in the same order), folded.
  std::vector<search_rules::ConfigTerm> configTerms_;
  FoldedNameList configTermNames_;
  // The rows of the configuration's names and of the two indexes.
  RowSource configRows_, russianRows_, englishRows_;
};

}  // namespace velmora
