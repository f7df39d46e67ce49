#include "settings_tools/search/SearchRules.h"

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_map>

#include "engine/core/Text.h"
#include "ui/localization/StructureDisplayName.h"

namespace velmora::search_rules {

using engine::text::StringComparison;

bool IsCyrillicQuery(std::string_view query) { return engine::text::ContainsCyrillic(query); }

namespace {

// Simple case folding, and Russian ё read as е (Ё as Е, through its lower
// case): Russian writes е for ё as often as not. Both letters take two bytes
// in UTF-8, so the folding keeps the text's byte offsets as case folding does.
char32_t FoldLetter(char32_t c) {
  c = engine::text::FoldCase(c);
  return c == U'\u0451' ? U'\u0435' : c;
}

// The folded letter at `at`, moving `at` past it: ASCII and well-formed
// two-byte sequences (Cyrillic among them) are read here, every other
// sequence by the engine's decoder, as a search runs this once per letter.
char32_t NextFoldedLetter(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) {
    ++at;
    return lead >= 'A' && lead <= 'Z' ? static_cast<char32_t>(lead + ('a' - 'A')) : lead;
  }
  if (lead >= 0xC2 && lead <= 0xDF && at + 1 < text.size()) {
    const auto trail = static_cast<unsigned char>(text[at + 1]);
    if ((trail & 0xC0) == 0x80) {
      at += 2;
      return FoldLetter((static_cast<char32_t>(lead & 0x1F) << 6) | (trail & 0x3F));
    }
  }
  return FoldLetter(engine::text::DecodeNext(text, at));
}

// A query's letters, folded once: a search compares each letter of the text
// with them without decoding the query again (held in place for any query a
// user types, on the heap only beyond that).
class FoldedLetters {
 public:
  explicit FoldedLetters(std::string_view query) {
    for (std::size_t q = 0; q < query.size();) {
      const char32_t letter = NextFoldedLetter(query, q);
      if (size_ < kInPlace) {
        inPlace_[size_] = letter;
      } else {
        if (more_.empty()) more_.assign(inPlace_.begin(), inPlace_.end());
        more_.push_back(letter);
      }
      ++size_;
    }
  }
  std::size_t Size() const { return size_; }
  char32_t operator[](std::size_t i) const { return more_.empty() ? inPlace_[i] : more_[i]; }

 private:
  static constexpr std::size_t kInPlace = 64;
  std::array<char32_t, kInPlace> inPlace_{};
  std::vector<char32_t> more_;
  std::size_t size_ = 0;
};

// The first place at or after `from` (a code point boundary) where the text,
// folded letter by letter, reads as the query: its byte offset in the text
// and the offset after it. Nothing is allocated.
bool FindFolded(std::string_view text, const FoldedLetters& query, std::size_t from, std::size_t& start,
                std::size_t& end) {
  if (query.Size() == 0) return false;
  for (std::size_t at = from; at < text.size();) {
    std::size_t next = at;
    if (NextFoldedLetter(text, next) == query[0]) {
      std::size_t t = next;
      std::size_t i = 1;
      while (i < query.Size() && t < text.size() && NextFoldedLetter(text, t) == query[i]) ++i;
      if (i == query.Size()) {
        start = at;
        end = t;
        return true;
      }
    }
    at = next;
  }
  return false;
}

}  // namespace

bool NameMatches(std::string_view name, std::string_view query) {
  if (query.empty()) return true;
  std::size_t start = 0, end = 0;
  return FindFolded(name, FoldedLetters(query), 0, start, end);
}

namespace {

std::size_t ItemCount(const SearchConfigEntry& entry) {
  return entry.Items ? entry.Items->size() : std::numeric_limits<std::size_t>::max();
}

}  // namespace

std::vector<const SearchConfigEntry*> GroupsBySize(const SearchConfig* config) {
  std::vector<const SearchConfigEntry*> groups;
  if (!config || !config->Entries) return groups;
  // Ordered by (count, file position): a stable order by count.
  std::vector<std::pair<std::size_t, std::size_t>> order;
  const auto& entries = *config->Entries;
  for (std::size_t i = 0; i < entries.size(); ++i) order.emplace_back(ItemCount(entries[i]), i);
  std::sort(order.begin(), order.end());
  for (const auto& [count, position] : order) groups.push_back(&entries[position]);
  return groups;
}

const SearchConfigEntry* FindGroup(const std::vector<const SearchConfigEntry*>& groupsBySize, std::string_view key) {
  for (const auto* group : groupsBySize) {
    if (!group->Items) continue;
    if (std::find(group->Items->begin(), group->Items->end(), key) != group->Items->end()) return group;
  }
  return nullptr;
}

std::unordered_map<std::string, const SearchConfigEntry*> GroupOfEveryKey(const SearchConfig* config) {
  std::unordered_map<std::string, const SearchConfigEntry*> groupOfKey;
  for (const auto* group : GroupsBySize(config)) {
    if (!group->Items) continue;
    for (const auto& key : *group->Items) groupOfKey.try_emplace(key, group);
  }
  return groupOfKey;
}

std::string DisplayText(std::string_view itemKey, std::string_view indexName, std::string_view query,
                        ILocalizationService* localization, std::string_view openTag, std::string_view closeTag) {
  return Highlight(StructureDisplayName::Of(itemKey, localization, indexName), query, openTag, closeTag);
}

std::string Highlight(std::string_view text, std::string_view query, std::string_view openTag,
                      std::string_view closeTag) {
  if (query.empty()) return std::string(text);
  // Built in place: one allocation for a row's text, whatever the number of
  // occurrences.
  std::string result;
  result.reserve(text.size() + openTag.size() + closeTag.size());
  // The text is compared folded, letter by letter, so the highlight marks
  // its own letters (a "е" of the query marks the name's "ё").
  const FoldedLetters letters(query);
  std::size_t begin = 0, start = 0, end = 0;
  while (begin < text.size() && FindFolded(text, letters, begin, start, end)) {
    result.append(text.substr(begin, start - begin));
    result.append(openTag);
    result.append(text.substr(start, end - start));
    result.append(closeTag);
    begin = end;
  }
  result.append(text.substr(begin));
  return result;
}

std::string FoldedText(std::string_view text) {
  bool keepsOffsets = true;
  return FoldedText(text, keepsOffsets);
}

std::string FoldedText(std::string_view text, bool& keepsOffsets) {
  std::string folded;
  folded.reserve(text.size());
  keepsOffsets = true;
  std::size_t offset = 0;
  while (offset < text.size()) {
    const std::size_t from = offset;
    const std::size_t foldedFrom = folded.size();
    engine::text::AppendUtf8(folded, NextFoldedLetter(text, offset));
    if (folded.size() - foldedFrom != offset - from) keepsOffsets = false;
  }
  return folded;
}

void AppendFoldedHighlight(std::string& out, std::string_view text, std::string_view foldedText,
                           std::string_view foldedQuery, std::string_view openTag, std::string_view closeTag) {
  if (foldedQuery.empty()) {
    out.append(text);
    return;
  }
  // A folded query is whole code points, so it can only be found on code
  // point boundaries of the folded text, which are those of the text.
  std::size_t begin = 0;
  for (std::size_t at = foldedText.find(foldedQuery); at != std::string_view::npos;
       at = foldedText.find(foldedQuery, begin)) {
    out.append(text.substr(begin, at - begin));
    out.append(openTag);
    out.append(text.substr(at, foldedQuery.size()));
    out.append(closeTag);
    begin = at + foldedQuery.size();
  }
  out.append(text.substr(begin));
}

std::vector<ConfigTerm> ScanConfig(const SearchConfig* config, std::string_view query) {
  std::vector<ConfigTerm> terms;
  if (!config || !config->Entries) return terms;
  const auto& groups = *config->Entries;
  // The item count of the first group of each key.
  std::unordered_map<std::string_view, std::size_t> countOfGroup;
  for (const auto& group : groups) countOfGroup.emplace(group.GroupKey, ItemCount(group));
  // Each distinct term is listed once: its folded form names its place in
  // the list; a replaced pair is marked and dropped at the end, so the
  // replacement keeps its place at the end of the list.
  std::unordered_map<std::string, std::size_t> placeOfTerm;
  std::vector<bool> replaced;
  for (const auto& group : groups) {
    if (!group.Items) continue;
    const std::size_t count = group.Items->size();
    for (const auto& text : *group.Items) {
      if (!NameMatches(text, query)) continue;
      auto [place, added] = placeOfTerm.try_emplace(FoldedText(text), terms.size());
      if (!added) {
        auto existing = countOfGroup.find(terms[place->second].GroupKey);
        const std::size_t existingCount =
            existing == countOfGroup.end() ? std::numeric_limits<std::size_t>::max() : existing->second;
        if (count >= existingCount) continue;
        replaced[place->second] = true;
        place->second = terms.size();
      }
      terms.push_back({text, group.GroupKey});
      replaced.push_back(false);
    }
  }
  std::vector<ConfigTerm> listed;
  listed.reserve(terms.size());
  for (std::size_t i = 0; i < terms.size(); ++i) {
    if (!replaced[i]) listed.push_back(std::move(terms[i]));
  }
  return listed;
}

std::string JoinResultKey(std::string_view groupKey, std::string_view itemKey) {
  std::string key(groupKey);
  key += kResultKeySeparator;
  key += itemKey;
  return key;
}

std::string NormalizePartKey(std::string_view groupKey) {
  if (!engine::text::StartsWith(groupKey, kShortPartPrefix, StringComparison::OrdinalIgnoreCase)) {
    return std::string(kFullPartPrefix) + std::string(groupKey);
  }
  if (!engine::text::StartsWith(groupKey, kFullPartPrefix, StringComparison::OrdinalIgnoreCase)) {
    return std::string(kFullPartPrefix) + std::string(groupKey.substr(kShortPartPrefix.size()));
  }
  return std::string(groupKey);
}

bool IsContentSelection(std::string_view groupKey) {
  return engine::text::Contains(groupKey, kContentSelectionMarker, StringComparison::Ordinal);
}

ScreenArgs LoadingArgumentsFor(std::string_view groupKey, std::string_view itemKey) {
  // A content selection opens as a saved selection does, with no payload;
  // a part's content takes the item as the payload the viewer selects.
  if (IsContentSelection(groupKey)) return ScreenArgs{std::string(groupKey), std::any(), true, true, false, false, true};
  return ScreenArgs{NormalizePartKey(groupKey), std::string(itemKey)};
}

}  // namespace velmora::search_rules
