#include "settings_tools/search/FoldedNameList.h"

#include <cstring>

#include "settings_tools/search/SearchRules.h"

namespace velmora {

void FoldedNameList::Add(std::string_view name) {
  starts_.push_back(folded_.size());
  const std::size_t from = folded_.size();
  folded_ += search_rules::FoldedText(name);
  folded_ += '\0';
  for (std::size_t i = from; i < folded_.size(); ++i) ++byteCounts_[static_cast<unsigned char>(folded_[i])];
}

std::string FoldedNameList::Fold(std::string_view query) { return search_rules::FoldedText(query); }

std::size_t FoldedNameList::RarestByte(std::string_view query) const {
  // In text of one script the bytes that start letters, and letters such as
  // vowels, are common; a query's rarest byte leaves the fewest places to
  // compare, and a byte that no name holds ends the search in one pass.
  std::size_t rarest = query.size() - 1;
  for (std::size_t i = 0; i < query.size(); ++i) {
    if (byteCounts_[static_cast<unsigned char>(query[i])] < byteCounts_[static_cast<unsigned char>(query[rarest])]) {
      rarest = i;
    }
  }
  return rarest;
}

std::size_t FoldedNameList::FindFrom(std::string_view text, std::string_view query, std::size_t anchor,
                                     std::size_t from) {
  const char wanted = query[anchor];
  const std::size_t after = query.size() - anchor;  // the anchor and what follows it
  for (std::size_t pos = from + anchor; pos + after <= text.size(); ++pos) {
    const void* hit = std::memchr(text.data() + pos, wanted, text.size() - after + 1 - pos);
    if (!hit) break;
    pos = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
    const char* start = text.data() + pos - anchor;
    if (start[0] == query[0] && std::memcmp(start, query.data(), query.size()) == 0) return pos - anchor;
  }
  return std::string_view::npos;
}

}  // namespace velmora
