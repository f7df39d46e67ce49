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
  auto name = [](const SearchIndexEntry& entry) -> std::string_view { return entry.Name; };
  russianNames_ = FoldedNameList::Of(russianIndex_, name);
  englishNames_ = FoldedNameList::Of(englishIndex_, name);
  if (!config_) return;
  configTerms_ = search_rules::ScanConfig(&*config_, "");
  configTermNames_ =
      FoldedNameList::Of(configTerms_, [](const search_rules::ConfigTerm& term) -> std::string_view { return term.Term; });
  ownerOfKey_ = search_rules::GroupOfEveryKey(&*config_);
}

std::vector<HomeSearchRow> HomeSearch::Search(std::string_view query) const {
  std::vector<HomeSearchRow> rows;
  if (query.empty()) return rows;
  const bool cyrillic = search_rules::IsCyrillicQuery(query);
  const std::string groupTitle = texts_.LocalizeOr(kGroupTitleKey, kGroupTitleFallback);
  if (!config_) return rows;
  const std::string foldedQuery = FoldedNameList::Fold(query);

  if (!cyrillic) {
    configTermNames_.ForEachMatch(foldedQuery, [&](std::size_t i) {
      const auto& term = configTerms_[i];
      if (rows.empty()) rows.reserve(kMaxCandidates);
      rows.push_back({groupTitle, DisplayText(term.Term, {}, query), search_rules::JoinResultKey(term.GroupKey, term.Term)});
      return rows.size() < kMaxCandidates;
    });
    if (!rows.empty()) return rows;
  }
  if (!config_->Entries) return rows;

  // The first kMaxCandidates name hits are taken; those no group lists are
  // then left out, so fewer rows can result.
  const auto& index = cyrillic ? russianIndex_ : englishIndex_;
  std::size_t hits = 0;
  (cyrillic ? russianNames_ : englishNames_).ForEachMatch(foldedQuery, [&](std::size_t i) {
    const auto& hit = index[i];
    auto found = ownerOfKey_.find(hit.Key);
    if (found != ownerOfKey_.end()) {
      if (rows.empty()) rows.reserve(kMaxCandidates);
      rows.push_back(
          {groupTitle, DisplayText(hit.Key, hit.Name, query), search_rules::JoinResultKey(found->second->GroupKey, hit.Key)});
    }
    return ++hits < kMaxCandidates;
  });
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
