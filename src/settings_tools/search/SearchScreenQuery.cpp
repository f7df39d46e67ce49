/*
 * Answers queries from data prepared ahead: the constructor folds the configuration's terms and
 * maps each item key to a group, and IndexFor loads and folds a language's index at first use. Run
 * folds the query once, tries the terms unless it is Cyrillic, and turns to an index only when no
 * term matched.
 */
#include "settings_tools/search/SearchScreenQuery.h"

#include "engine/core/Text.h"
#include "settings_tools/search/SearchDataFiles.h"
#include "settings_tools/search/SearchRules.h"

namespace velmora {

SearchScreenQuery::SearchScreenQuery(std::optional<SearchConfig> config, IndexLoader loadIndex)
    : config_(std::move(config)), loadIndex_(std::move(loadIndex)) {
  // The groups point into the configuration this object owns.
  groupOfKey_ = search_rules::GroupOfEveryKey(config_ ? &*config_ : nullptr);
  // A query's scan lists exactly the terms of the full scan that hold it, in
  // the same order: terms equal ignoring case match the same queries.
  configTerms_ = search_rules::ScanConfig(config_ ? &*config_ : nullptr, "");
  // Positions must stay in step with configTerms_, since Run uses a match's position to pick the
  // term.
  configTermNames_ = FoldedNameList::Of(configTerms_, [](const auto& term) -> std::string_view { return term.Term; });
}

const SearchScreenQuery::FoldedIndex& SearchScreenQuery::IndexFor(std::string_view language) {
  auto found = indexes_.find(language);
  if (found != indexes_.end()) return found->second;
  ++indexReads_;
  FoldedIndex index;
  // Without a loader the index stays empty, and an empty index is kept too, so it is not asked for
  // again.
  if (loadIndex_) index.entries = loadIndex_(language);
  index.names = FoldedNameList::Of(index.entries, [](const auto& entry) -> std::string_view { return entry.Name; });
  // Map nodes do not move, so references returned earlier survive adding another language.
  return indexes_.emplace(std::string(language), std::move(index)).first->second;
}

std::vector<SearchScreenRow> SearchScreenQuery::Run(std::string_view query, ILocalizationService* localization) {
  std::vector<SearchScreenRow> rows;
  if (engine::text::IsBlank(query)) return rows;
  using namespace search_rules;
  const bool cyrillic = IsCyrillicQuery(query);
  const std::string foldedQuery = FoldedNameList::Fold(query);
  if (!cyrillic) {
    configTermNames_.ForEachMatch(foldedQuery, [&](std::size_t i) {
      const auto& term = configTerms_[i];
      if (rows.empty()) rows.reserve(kMaxRows);
      rows.push_back({DisplayText(term.Term, {}, query, localization, kSharedHighlightOpen, kSharedHighlightClose),
                      term.GroupKey, term.Term});
      return rows.size() < kMaxRows;
    });
    if (!rows.empty()) return rows;
  }
  const auto& [index, names] = IndexFor(cyrillic ? SearchDataFiles::kRussian : SearchDataFiles::kEnglish);
  names.ForEachMatch(foldedQuery, [&](std::size_t i) {
    const auto& entry = index[i];
    auto group = groupOfKey_.find(entry.Key);
    // Skipping before the row is built keeps unlisted hits out of the limit: with 30 unlisted
    // among the first 179 hits, a listed hit 180 makes row 150.
    if (group == groupOfKey_.end()) return true;
    std::string text = DisplayText(entry.Key, entry.Name, query, localization, kSharedHighlightOpen, kSharedHighlightClose);
    if (rows.empty()) rows.reserve(kMaxRows);
    rows.push_back({std::move(text), group->second->GroupKey, entry.Key});
    return rows.size() < kMaxRows;
  });
  return rows;
}

}  // namespace velmora
