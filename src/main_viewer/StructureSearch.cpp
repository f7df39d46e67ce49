/*
 * Searches structure names in one of two language indexes and builds the rows the pop-up shows.
 * The constructor prepares folded names and a table from item key to owning group, so a query only
 * folds its own text, walks the matching list and looks up owners. A row's key joins group and
 * structure, and LoadingArgumentsFor later splits it again to open the chosen content.
 */
#include "main_viewer/StructureSearch.h"

#include <any>

#include "engine/core/Text.h"
#include "settings_tools/search/SearchDataFiles.h"
#include "settings_tools/search/SearchRules.h"

namespace velmora {

StructureSearch::StructureSearch(ViewerTexts texts, ILogService* log)
    : StructureSearch(std::move(texts), SearchDataFiles::LoadConfig(log),
                      SearchDataFiles::LoadIndex(SearchDataFiles::kRussian, log),
                      SearchDataFiles::LoadIndex(SearchDataFiles::kEnglish, log)) {}

StructureSearch::StructureSearch(ViewerTexts texts, std::optional<SearchConfig> config,
                                 std::vector<SearchIndexEntry> russianIndex, std::vector<SearchIndexEntry> englishIndex)
    : texts_(std::move(texts)),
      config_(std::move(config)),
      russianIndex_(std::move(russianIndex)),
      englishIndex_(std::move(englishIndex)) {
  auto name = [](const SearchIndexEntry& entry) -> std::string_view { return entry.Name; };
  // Built from the members, as the parameters have been moved from. Positions in these lists must
  // match the index vectors, because Search uses a match's position to find its entry.
  russianNames_ = FoldedNameList::Of(russianIndex_, name);
  englishNames_ = FoldedNameList::Of(englishIndex_, name);
  // The table's values point into config_, so config_ must not be replaced or changed afterwards.
  ownerOfKey_ = search_rules::GroupOfEveryKey(config_ ? &*config_ : nullptr);
}

std::vector<SearchResultRow> StructureSearch::Search(std::string_view query) const {
  std::vector<SearchResultRow> rows;
  if (query.empty() || !config_ || !config_->Entries) return rows;
  const bool cyrillic = search_rules::IsCyrillicQuery(query);
  // The same test picks the index here and the folded names below; the two must agree or positions
  // would lead to the wrong entries.
  const auto& index = cyrillic ? russianIndex_ : englishIndex_;
  auto* localization = texts_.Localization();
  std::optional<std::string> groupTitle;  // looked up once there is a hit

  // The first kMaxCandidates name hits are taken; those no group lists are
  // then left out.
  std::size_t hits = 0;
  (cyrillic ? russianNames_ : englishNames_).ForEachMatch(FoldedNameList::Fold(query), [&](std::size_t i) {
    const auto& candidate = index[i];
    if (!groupTitle) groupTitle = texts_.LocalizeOrDefault(kGroupTitleKey, kGroupTitleFallback);
    auto owner = ownerOfKey_.find(candidate.Key);
    if (owner != ownerOfKey_.end()) {
      if (rows.empty()) rows.reserve(kMaxCandidates);
      rows.push_back({*groupTitle,
                      search_rules::DisplayText(candidate.Key, candidate.Name, query, localization, kHighlightOpen,
                                                kHighlightClose),
                      search_rules::JoinResultKey(owner->second->GroupKey, candidate.Key)});
    }
    // Hits without an owner count as well: if 12 of the first 30 belong to no group, 18 rows come
    // back. Returning false at the thirtieth ends the walk.
    return ++hits < kMaxCandidates;
  });
  return rows;
}

std::string StructureSearch::HighlightMatch(std::string_view text, std::string_view query) {
  return search_rules::Highlight(text, query, kHighlightOpen, kHighlightClose);
}

std::string StructureSearch::NormalizePartKey(std::string_view groupKey) {
  return search_rules::NormalizePartKey(groupKey);
}

std::optional<ScreenArgs> StructureSearch::LoadingArgumentsFor(std::string_view rowKey) {
  if (rowKey.empty()) return std::nullopt;
  auto parts = engine::text::Split(rowKey, search_rules::kResultKeySeparator);
  // Both a group and a structure part are needed: "g|s" passes, "g" alone gives no arguments.
  // Parts after the second are ignored.
  if (parts.size() < 2) return std::nullopt;
  const std::string& contentKey = parts[0];
  const std::string& structureKey = parts[1];
  return search_rules::LoadingArgumentsFor(contentKey, structureKey);
}

}  // namespace velmora
