#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The matching core of every search over names: the names are folded once,
// when the list is built (search_rules::FoldedText: case folding code point by
// code point, ё read as е), and kept back to back in one buffer. A name holds
// a query exactly when its folded form holds the folded query, so a keystroke folds
// the query once and runs one substring search over the buffer, allocating
// nothing per name.
class FoldedNameList {
 public:
  FoldedNameList() = default;
  // The list of proj(item) for every item, in order.
  template <typename Range, typename Projection>
  static FoldedNameList Of(const Range& items, Projection proj) {
    FoldedNameList list;
    list.starts_.reserve(std::size(items));
    for (const auto& item : items) list.Add(proj(item));
    return list;
  }

  void Add(std::string_view name);
  std::size_t Size() const { return starts_.size(); }
  // The query as the names are stored; fold it once per search.
  static std::string Fold(std::string_view query);

  // Calls visit(i) for the position of every name holding the folded query,
  // in list order, while visit returns true. Every name holds an empty query.
  template <typename Visit>
  void ForEachMatch(std::string_view foldedQuery, Visit&& visit) const {
    if (foldedQuery.empty()) {
      for (std::size_t i = 0; i < starts_.size(); ++i) {
        if (!visit(i)) return;
      }
      return;
    }
    const std::string_view text(folded_);
    const std::size_t anchor = RarestByte(foldedQuery);
    std::size_t from = 0;
    auto first = starts_.begin();
    while (from < text.size()) {
      const std::size_t at = FindFrom(text, foldedQuery, anchor, from);
      if (at == std::string_view::npos) return;
      // The name the hit starts in: the last one starting at or before it.
      first = std::upper_bound(first, starts_.end(), at) - 1;
      const auto name = static_cast<std::size_t>(first - starts_.begin());
      const std::size_t next = name + 1 < starts_.size() ? starts_[name + 1] : folded_.size();
      // A hit running past the name's end (over its separator) is no hit;
      // a later one starting in the same name would end later still.
      if (at + foldedQuery.size() < next && !visit(name)) return;
      from = next;
    }
  }

 private:
  // The position in the (non-empty) query of its byte that is rarest in the
  // names: the byte a search looks for first.
  std::size_t RarestByte(std::string_view query) const;
  // The first place at or after from that holds the (non-empty) query, or
  // npos; anchor is the query position looked for first.
  static std::size_t FindFrom(std::string_view text, std::string_view query, std::size_t anchor, std::size_t from);

  // Every folded name followed by a '\0'.
  std::string folded_;
  // Where each name starts in folded_.
  std::vector<std::size_t> starts_;
  // How often each byte value occurs in folded_.
  std::array<std::size_t, 256> byteCounts_{};
};

}  // namespace velmora
