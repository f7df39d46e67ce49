#include "main_viewer/StructureSearch.h"

#include <any>

#include "engine/core/Text.h"
#include "settings_tools/search/SearchDataFiles.h"
#include "settings_tools/search/SearchRules.h"

namespace velmora {

using engine::text::StringComparison;

StructureSearch::StructureSearch(ViewerTexts texts, ILogService* log)
    : StructureSearch(std::move(texts), SearchDataFiles::LoadConfig(log),
                      SearchDataFiles::LoadIndex(SearchDataFiles::kRussian, log),
                      SearchDataFiles::LoadIndex(SearchDataFiles::kEnglish, log)) {}

StructureSearch::StructureSearch(ViewerTexts texts, std::optional<SearchConfig> config,
                                 std::vector<SearchIndexEntry> russianIndex, std::vector<SearchIndexEntry> englishIndex)
    : texts_(std::move(texts)),
      config_(std::move(config)),
      russianIndex_(std::move(russianIndex)),
      englishIndex_(std::move(englishIndex)) {}

std::vector<SearchResultRow> StructureSearch::Search(std::string_view query) const {
  std::vector<SearchResultRow> rows;
  if (query.empty()) return rows;
  const bool cyrillic = search_rules::IsCyrillicQuery(query);
  const auto& index = cyrillic ? russianIndex_ : englishIndex_;

  std::vector<const SearchIndexEntry*> candidates;
  for (const auto& entry : index) {
    if (candidates.size() >= kMaxCandidates) break;
    if (search_rules::NameMatches(entry.Name, query)) candidates.push_back(&entry);
  }
  if (candidates.empty() || !config_ || !config_->Entries) return rows;

  auto* localization = texts_.Localization();
  const std::string groupTitle = texts_.LocalizeOrDefault(kGroupTitleKey, kGroupTitleFallback);
  const auto groups = search_rules::GroupsBySize(&*config_);

  for (const auto* candidate : candidates) {
    const auto* owner = search_rules::FindGroup(groups, candidate->Key);
    if (!owner) continue;
    rows.push_back({groupTitle,
                    search_rules::DisplayText(candidate->Key, candidate->Name, query, localization, kHighlightOpen,
                                              kHighlightClose),
                    search_rules::JoinResultKey(owner->GroupKey, candidate->Key)});
  }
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
  if (parts.size() < 2) return std::nullopt;
  const std::string& contentKey = parts[0];
  const std::string& structureKey = parts[1];
  return search_rules::LoadingArgumentsFor(contentKey, structureKey);
}

}  // namespace velmora
