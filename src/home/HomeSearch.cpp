#include "home/HomeSearch.h"

#include "engine/core/Text.h"
#include "settings_tools/search/SearchDataFiles.h"
#include "settings_tools/search/SearchRules.h"

namespace velmora {

HomeSearch::HomeSearch(HomeTexts texts, ILogService* log)
    : HomeSearch(std::move(texts), SearchDataFiles::LoadConfig(log, true),
                 SearchDataFiles::LoadIndex(SearchDataFiles::kRussian, log),
                 SearchDataFiles::LoadIndex(SearchDataFiles::kEnglish, log)) {}

HomeSearch::HomeSearch(HomeTexts texts, std::optional<SearchConfig> config, std::vector<SearchIndexEntry> russianIndex,
                       std::vector<SearchIndexEntry> englishIndex)
    : texts_(std::move(texts)),
      config_(std::move(config)),
      russianIndex_(std::move(russianIndex)),
      englishIndex_(std::move(englishIndex)) {
  if (!config_) return;
  configTerms_ = search_rules::ScanConfig(&*config_, "");
  for (const auto* group : search_rules::GroupsBySize(&*config_)) {
    if (!group->Items) continue;
    for (const auto& key : *group->Items) ownerOfKey_.try_emplace(key, group);
  }
}

std::vector<HomeSearchRow> HomeSearch::Search(std::string_view query) const {
  std::vector<HomeSearchRow> rows;
  if (query.empty()) return rows;
  const bool cyrillic = search_rules::IsCyrillicQuery(query);
  const std::string groupTitle = texts_.LocalizeOr(kGroupTitleKey, kGroupTitleFallback);
  const SearchConfig* config = config_ ? &*config_ : nullptr;

  if (!cyrillic && config) {
    for (const auto& term : configTerms_) {
      if (rows.size() >= kMaxCandidates) break;
      if (!search_rules::NameMatches(term.Term, query)) continue;
      rows.push_back({groupTitle, HighlightMatch(term.Term, query), search_rules::JoinResultKey(term.GroupKey, term.Term)});
    }
    if (!rows.empty()) return rows;
  }

  const auto& index = cyrillic ? russianIndex_ : englishIndex_;
  std::vector<const SearchIndexEntry*> hits;
  for (const auto& entry : index) {
    if (hits.size() >= kMaxCandidates) break;
    if (search_rules::NameMatches(entry.Name, query)) hits.push_back(&entry);
  }
  if (hits.empty() || !config || !config->Entries) return rows;
  auto* localization = texts_.Localization();
  const std::string leftLabel =
      search_rules::SideLabel(localization, HomeTexts::kTable, search_rules::Side::Left, cyrillic);
  const std::string rightLabel =
      search_rules::SideLabel(localization, HomeTexts::kTable, search_rules::Side::Right, cyrillic);
  for (const auto* hit : hits) {
    auto found = ownerOfKey_.find(hit->Key);
    if (found == ownerOfKey_.end()) continue;
    const auto* owner = found->second;
    std::string display = hit->Name;
    switch (search_rules::SideOf(hit->Key)) {
      case search_rules::Side::Left: display += leftLabel; break;
      case search_rules::Side::Right: display += rightLabel; break;
      case search_rules::Side::None: break;
    }
    rows.push_back({groupTitle, HighlightMatch(display, query), search_rules::JoinResultKey(owner->GroupKey, hit->Key)});
  }
  return rows;
}

std::optional<ScreenArgs> HomeSearch::OpenArgumentsFor(std::string_view value) {
  if (value.empty()) return std::nullopt;
  auto parts = engine::text::Split(value, search_rules::kResultKeySeparator);
  if (parts.size() < 2) return std::nullopt;
  return search_rules::LoadingArgumentsFor(parts[0], parts[1]);
}

std::string HomeSearch::HighlightMatch(std::string_view text, std::string_view query) {
  return search_rules::Highlight(text, query, search_rules::kSharedHighlightOpen, search_rules::kSharedHighlightClose);
}

}  // namespace velmora
