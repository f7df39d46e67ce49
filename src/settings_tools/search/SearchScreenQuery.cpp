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
}

const std::vector<SearchIndexEntry>& SearchScreenQuery::IndexFor(std::string_view language) {
  auto found = indexes_.find(language);
  if (found != indexes_.end()) return found->second;
  ++indexReads_;
  auto entries = loadIndex_ ? loadIndex_(language) : std::vector<SearchIndexEntry>{};
  return indexes_.emplace(std::string(language), std::move(entries)).first->second;
}

std::vector<SearchScreenRow> SearchScreenQuery::Run(std::string_view query, ILocalizationService* localization,
                                                    std::string_view table) {
  std::vector<SearchScreenRow> rows;
  if (engine::text::IsBlank(query)) return rows;
  using namespace search_rules;
  const bool cyrillic = IsCyrillicQuery(query);
  if (!cyrillic) {
    for (auto& term : ScanConfig(config_ ? &*config_ : nullptr, query)) {
      if (rows.size() >= kMaxRows) break;
      std::string text = Highlight(term.Term, query, kSharedHighlightOpen, kSharedHighlightClose);
      rows.push_back({std::move(text), std::move(term.GroupKey), std::move(term.Term)});
    }
    if (!rows.empty()) return rows;
  }
  const auto& index = IndexFor(cyrillic ? SearchDataFiles::kRussian : SearchDataFiles::kEnglish);
  // The labels are resolved at most once per query.
  std::optional<std::string> leftLabel;
  std::optional<std::string> rightLabel;
  for (const auto& entry : index) {
    if (rows.size() >= kMaxRows) break;
    if (!NameMatches(entry.Name, query)) continue;
    auto group = groupOfKey_.find(entry.Key);
    if (group == groupOfKey_.end()) continue;
    std::string text = Highlight(entry.Name, query, kSharedHighlightOpen, kSharedHighlightClose);
    switch (SideOf(entry.Key)) {
      case Side::Left:
        if (!leftLabel) leftLabel = SideLabel(localization, table, Side::Left, cyrillic);
        text += *leftLabel;
        break;
      case Side::Right:
        if (!rightLabel) rightLabel = SideLabel(localization, table, Side::Right, cyrillic);
        text += *rightLabel;
        break;
      case Side::None: break;
    }
    rows.push_back({std::move(text), group->second->GroupKey, entry.Key});
  }
  return rows;
}

}  // namespace velmora
