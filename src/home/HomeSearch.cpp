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
      rows.push_back({groupTitle, DisplayText(term.Term, {}, query), search_rules::JoinResultKey(term.GroupKey, term.Term)});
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
  for (const auto* hit : hits) {
    auto found = ownerOfKey_.find(hit->Key);
    if (found == ownerOfKey_.end()) continue;
    rows.push_back(
        {groupTitle, DisplayText(hit->Key, hit->Name, query), search_rules::JoinResultKey(found->second->GroupKey, hit->Key)});
  }
  return rows;
}

std::optional<ScreenArgs> HomeSearch::OpenArgumentsFor(std::string_view value) {
  if (value.empty()) return std::nullopt;
  auto parts = engine::text::Split(value, search_rules::kResultKeySeparator);
  if (parts.size() < 2) return std::nullopt;
  return search_rules::LoadingArgumentsFor(parts[0], parts[1]);
}

std::string HomeSearch::DisplayText(std::string_view key, std::string_view indexName, std::string_view query) const {
  return search_rules::DisplayText(key, indexName, query, texts_.Localization(), search_rules::kSharedHighlightOpen,
                                   search_rules::kSharedHighlightClose);
}

std::string HomeSearch::HighlightMatch(std::string_view text, std::string_view query) {
  return search_rules::Highlight(text, query, search_rules::kSharedHighlightOpen, search_rules::kSharedHighlightClose);
}

}  // namespace velmora
