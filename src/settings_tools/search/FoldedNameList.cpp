#include "settings_tools/search/FoldedNameList.h"

#include <cstring>

#include "settings_tools/search/SearchRules.h"

namespace velmora {

void FoldedNameList::Add(std::string_view name) {
  starts_.push_back(folded_.size());
  folded_ += search_rules::FoldedText(name);
  folded_ += '\0';
}

std::string FoldedNameList::Fold(std::string_view query) { return search_rules::FoldedText(query); }

std::size_t FoldedNameList::FindFrom(std::string_view text, std::string_view query, std::size_t from) {
  // Anchored on the query's last byte: in text of one script every letter
  // starts with one of a few lead bytes, while the last byte of a letter tells
  // letters apart, so far fewer places need a full comparison.
  const std::size_t last = query.size() - 1;
  const char anchor = query[last];
  for (std::size_t pos = from + last; pos < text.size(); ++pos) {
    const void* hit = std::memchr(text.data() + pos, anchor, text.size() - pos);
    if (!hit) break;
    pos = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
    if (std::memcmp(text.data() + pos - last, query.data(), last) == 0) return pos - last;
  }
  return std::string_view::npos;
}

}  // namespace velmora
