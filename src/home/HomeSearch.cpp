/*
 * Turns a query into highlighted rows and a chosen row's value into the arguments that open it.
 * The constructor folds the names of all three lists and joins the value each item opens; a query
 * then folds itself, walks one or two of the lists and writes a row per usable match. A list's
 * items, folded names, values and cached display names are tied together by position alone, so
 * their order and length must stay the same.
 */
#include "home/HomeSearch.h"

#include "engine/core/Text.h"
#include "settings_tools/search/SearchDataFiles.h"
#include "settings_tools/search/SearchRules.h"
#include "ui/localization/StructureDisplayName.h"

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
  // Without a configuration there are no groups to open from, so the row values stay empty; Search
  // returns on the same condition before it would index them.
  if (!config_) return;
  configTerms_ = search_rules::ScanConfig(&*config_, "");
  configTermNames_ =
      FoldedNameList::Of(configTerms_, [](const search_rules::ConfigTerm& term) -> std::string_view { return term.Term; });
  for (const auto& term : configTerms_) configRows_.values.push_back(search_rules::JoinResultKey(term.GroupKey, term.Term));
  const auto ownerOfKey = search_rules::GroupOfEveryKey(&*config_);
  for (auto [index, rows] : {std::pair{&russianIndex_, &russianRows_}, std::pair{&englishIndex_, &englishRows_}}) {
    rows->values.reserve(index->size());
    for (const auto& entry : *index) {
      auto owner = ownerOfKey.find(entry.Key);
      // One value is added per entry, even for a key no group lists, so position i means the same
      // entry in the index, its folded names and its values.
      rows->values.push_back(owner == ownerOfKey.end() ? std::string()
                                                       : search_rules::JoinResultKey(owner->second->GroupKey, entry.Key));
    }
  }
}

std::vector<HomeSearchRow> HomeSearch::Search(std::string_view query) {
  std::vector<HomeSearchRow> rows;
  Search(query, rows);
  return rows;
}

void HomeSearch::Search(std::string_view query, std::vector<HomeSearchRow>& rows) {
  std::size_t count = 0;
  // Written over the rows already there; those left over are dropped at the end.
  auto put = [&](const std::string& groupTitle, const std::string& value, const ShownName& name,
                 std::string_view foldedQuery) {
    if (count == rows.size()) {
      // Growth asks for all 150 places at once, so rows added later in this query do not move the
      // ones already written.
      if (rows.capacity() == rows.size()) rows.reserve(kMaxCandidates);
      rows.emplace_back();
    }
    PutRow(rows[count++], groupTitle, value, name, query, foldedQuery);
  };
  auto finish = [&] { rows.resize(count); };

  if (query.empty() || !config_) return finish();
  const bool cyrillic = search_rules::IsCyrillicQuery(query);
  const std::string groupTitle = texts_.LocalizeOr(kGroupTitleKey, kGroupTitleFallback);
  const std::string foldedQuery = FoldedNameList::Fold(query);
  auto* localization = texts_.Localization();
  const std::string language = localization ? localization->LanguageCode() : std::string();

  if (!cyrillic) {
    // Has to run before NameOf, which indexes the names list that gets its length here.
    KeepNamesIn(configRows_, language);
    configTermNames_.ForEachMatch(foldedQuery, [&](std::size_t i) {
      put(groupTitle, configRows_.values[i], NameOf(configRows_, i, configTerms_[i].Term, {}), foldedQuery);
      return count < kMaxCandidates;
    });
    if (count > 0) return finish();
  }
  if (!config_->Entries) return finish();

  // The first kMaxCandidates name hits are taken; those no group lists are
  // then left out, so fewer rows can result.
  const auto& index = cyrillic ? russianIndex_ : englishIndex_;
  auto& source = cyrillic ? russianRows_ : englishRows_;
  KeepNamesIn(source, language);
  std::size_t hits = 0;
  (cyrillic ? russianNames_ : englishNames_).ForEachMatch(foldedQuery, [&](std::size_t i) {
    const std::string& value = source.values[i];
    if (!value.empty()) put(groupTitle, value, NameOf(source, i, index[i].Key, index[i].Name), foldedQuery);
    // Counts the hit even when it gave no row: 150 hits, 30 of them without a group, end the walk
    // and leave 120 rows.
    return ++hits < kMaxCandidates;
  });
  finish();
}

void HomeSearch::KeepNamesIn(RowSource& source, const std::string& language) {
  // The test for an empty list matters on a first query without a localization service: both
  // languages are then empty and equal, yet the list still needs its places.
  if (!source.names.empty() && source.language == language) return;
  source.language = language;
  source.names.assign(source.values.size(), ShownName{});
}

const HomeSearch::ShownName& HomeSearch::NameOf(RowSource& source, std::size_t item, std::string_view key,
                                                std::string_view indexName) {
  auto& name = source.names[item];
  if (!name.known) {
    name.text = StructureDisplayName::Of(key, texts_.Localization(), indexName);
    // Also sets keepsOffsets, which PutRow reads to choose how the match is highlighted.
    name.folded = search_rules::FoldedText(name.text, name.keepsOffsets);
    name.known = true;
  }
  return name;
}

void HomeSearch::PutRow(HomeSearchRow& row, const std::string& groupTitle, const std::string& value,
                        const ShownName& name, std::string_view query, std::string_view foldedQuery) const {
  row.GroupTitle = groupTitle;
  row.Value = value;
  row.Display.clear();
  using namespace search_rules;
  // When folding kept the offsets, a match found at bytes 4 to 7 of the folded name covers the
  // same bytes of the shown name, so the cached form can be used. Otherwise the positions could
  // differ, and the match is looked for again from the unfolded name and query.
  if (name.keepsOffsets) {
    AppendFoldedHighlight(row.Display, name.text, name.folded, foldedQuery, kSharedHighlightOpen, kSharedHighlightClose);
  } else {
    row.Display = Highlight(name.text, query, kSharedHighlightOpen, kSharedHighlightClose);
  }
}

std::optional<ScreenArgs> HomeSearch::OpenArgumentsFor(std::string_view value) {
  if (value.empty()) return std::nullopt;
  auto parts = engine::text::Split(value, search_rules::kResultKeySeparator);
  // Only the first two parts are used, the group key and then the item's key, in the order
  // JoinResultKey was given them: "a|b|c" opens with a and b, "a" opens nothing.
  if (parts.size() < 2) return std::nullopt;
  return search_rules::LoadingArgumentsFor(parts[0], parts[1]);
}

std::string HomeSearch::HighlightMatch(std::string_view text, std::string_view query) {
  return search_rules::Highlight(text, query, search_rules::kSharedHighlightOpen, search_rules::kSharedHighlightClose);
}

}  // namespace velmora
