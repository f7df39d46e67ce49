#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "settings_tools/search/FoldedNameList.h"
#include "settings_tools/search/SearchRecords.h"
#include "settings_tools/search/SearchRules.h"

namespace velmora {

class ILocalizationService;

// One row of the search screen: the highlighted display text and the two
// keys a click hands on.
struct SearchScreenRow {
  std::string Text;
  std::string GroupKey;
  std::string ItemKey;
};

// The search screen's matching: a Cyrillic query searches the Russian index;
// any other query is first matched against the configuration's item texts and
// answered from them alone when one matches, else searched in the English
// index. Index hits keep index order, hits that no group lists are dropped
// (they do not count), at most 150 rows are returned, and each row shows the
// structure's display name, the query highlighted. Each language's index is
// read once, on the first query that needs it, and kept. The configuration's
// terms, each key's group and the folded form of every name and term are
// worked out once, so that a keystroke is one substring search per name.
class SearchScreenQuery {
 public:
  static constexpr std::size_t kMaxRows = 150;
  using IndexLoader = std::function<std::vector<SearchIndexEntry>(std::string_view language)>;

  SearchScreenQuery(std::optional<SearchConfig> config, IndexLoader loadIndex);

  // The rows for a query (none for a blank one), each showing the
  // structure's display name in the localization's language (optional).
  std::vector<SearchScreenRow> Run(std::string_view query, ILocalizationService* localization);

  bool HasConfig() const { return config_.has_value(); }
  // How many times an index was read (one per language at most).
  int IndexReads() const { return indexReads_; }

 private:
  struct FoldedIndex {
    std::vector<SearchIndexEntry> entries;
    FoldedNameList names;  // one per entry
  };

  const FoldedIndex& IndexFor(std::string_view language);

  std::optional<SearchConfig> config_;
  // Every distinct term of the configuration, in the order a scan lists them.
  std::vector<search_rules::ConfigTerm> configTerms_;
  FoldedNameList configTermNames_;  // one per term
  // Each item key's group: the first in the size order that lists it.
  std::unordered_map<std::string, const SearchConfigEntry*> groupOfKey_;
  IndexLoader loadIndex_;
  std::map<std::string, FoldedIndex, std::less<>> indexes_;
  int indexReads_ = 0;
};

}  // namespace velmora
