#include "settings_tools/search/SearchScreenQuery.h"

#include "engine/core/Text.h"
#include "settings_tools/search/SearchDataFiles.h"
#include "settings_tools/search/SearchRules.h"

namespace velmora {

SearchScreenQuery::SearchScreenQuery(std::optional<SearchConfig> config, IndexLoader loadIndex)
    : config_(std::move(config)), loadIndex_(std::move(loadIndex)) {
  // The group order points into the configuration this object owns.
  for (const auto* group : search_rules::GroupsBySize(config_ ? &*config_ : nullptr)) {
    if (!group->Items) continue;
    for (const auto& item : *group->Items) groupOfKey_.emplace(item, group);
  }
  // A query's scan lists exactly the terms of the full scan that hold it, in
  // the same order: terms equal ignoring case match the same queries.
  for (auto& term : search_rules::ScanConfig(config_ ? &*config_ : nullptr, "")) {
    std::string folded = search_rules::FoldedText(term.Term);
    configTerms_.push_back({std::move(term), std::move(folded)});
  }
}

const SearchScreenQuery::FoldedIndex& SearchScreenQuery::IndexFor(std::string_view language) {
  auto found = indexes_.find(language);
  if (found != indexes_.end()) return found->second;
  ++indexReads_;
  FoldedIndex index;
  if (loadIndex_) index.entries = loadIndex_(language);
  index.foldedNames.reserve(index.entries.size());
  for (const auto& entry : index.entries) index.foldedNames.push_back(search_rules::FoldedText(entry.Name));
  return indexes_.emplace(std::string(language), std::move(index)).first->second;
}

std::vector<SearchScreenRow> SearchScreenQuery::Run(std::string_view query, ILocalizationService* localization) {
  std::vector<SearchScreenRow> rows;
  if (engine::text::IsBlank(query)) return rows;
  using namespace search_rules;
  const bool cyrillic = IsCyrillicQuery(query);
  const std::string foldedQuery = FoldedText(query);
  if (!cyrillic) {
    for (const auto& [term, folded] : configTerms_) {
      if (rows.size() >= kMaxRows) break;
      if (folded.find(foldedQuery) == std::string::npos) continue;
      rows.push_back({DisplayText(term.Term, {}, query, localization, kSharedHighlightOpen, kSharedHighlightClose),
                      term.GroupKey, term.Term});
    }
    if (!rows.empty()) return rows;
  }
  const auto& [index, foldedNames] = IndexFor(cyrillic ? SearchDataFiles::kRussian : SearchDataFiles::kEnglish);
  for (std::size_t i = 0; i < index.size(); ++i) {
    if (rows.size() >= kMaxRows) break;
    if (foldedNames[i].find(foldedQuery) == std::string::npos) continue;
    const auto& entry = index[i];
    auto group = groupOfKey_.find(entry.Key);
    if (group == groupOfKey_.end()) continue;
    std::string text = DisplayText(entry.Key, entry.Name, query, localization, kSharedHighlightOpen, kSharedHighlightClose);
    rows.push_back({std::move(text), group->second->GroupKey, entry.Key});
  }
  return rows;
}

}  // namespace velmora
