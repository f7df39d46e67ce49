#include "lesson_screen/LessonNameLinker.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <tuple>

#include "engine/core/Text.h"
#include "lesson_screen/LessonTextRules.h"

namespace velmora {

namespace text = engine::text;

namespace {

// A letter, a number or '_': what a name must not touch on either side.
bool IsWordCharacter(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  return (U_MASK(u_charType(static_cast<UChar32>(c))) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

}  // namespace

LessonNameLinker::LessonNameLinker(const std::vector<LessonTextBlocks::NameLink>& pairs) {
  for (const auto& pair : pairs) {
    Name name;
    std::size_t offset = 0;
    while (offset < pair.name.size()) name.folded.push_back(text::FoldCase(text::DecodeNext(pair.name, offset)));
    if (name.folded.size() < 2) continue;
    name.target = pair.target;
    byStart_[Key(name.folded[0], name.folded[1])].push_back(names_.size());
    names_.push_back(std::move(name));
  }
}

std::string LessonNameLinker::Link(std::string_view block, LessonTextBlocks::TargetSet& targets) const {
  if (names_.empty() || block.empty()) return std::string(block);
  // The block's code points, folded, with their byte offsets (one more for
  // the end) and whether each is a word character.
  std::u32string folded;
  std::vector<std::size_t> offsets;
  std::vector<bool> word;
  folded.reserve(block.size());
  offsets.reserve(block.size() + 1);
  for (std::size_t offset = 0; offset < block.size();) {
    offsets.push_back(offset);
    const char32_t c = text::DecodeNext(block, offset);
    folded.push_back(text::FoldCase(c));
    word.push_back(IsWordCharacter(c));
  }
  offsets.push_back(block.size());
  const std::size_t count = folded.size();

  // Code points that lie inside a link or a picture of the block.
  std::vector<bool> inMarkup(count, false);
  std::size_t point = 0;
  for (const auto* rule : {&LessonTextRules::Get().structureLink, &LessonTextRules::Get().image}) {
    point = 0;
    for (const auto& match : rule->FindAll(block)) {
      while (point < count && offsets[point] < match.start) ++point;
      for (std::size_t p = point; p < count && offsets[p] < match.End(); ++p) inMarkup[p] = true;
    }
  }

  // Every place of every name still to link, in text order per name.
  // Whether a name's target is still unlinked, asked only of names the block
  // holds (0 not asked yet, 1 open, 2 linked before): a block names few of
  // the names, and the target set compares ignoring case.
  std::vector<std::uint8_t> state(names_.size(), 0);
  auto open = [&](std::size_t i) {
    if (state[i] == 0) state[i] = targets.count(names_[i].target) == 0 ? 1 : 2;
    return state[i] == 1;
  };
  std::vector<std::vector<std::pair<std::size_t, std::size_t>>> places(names_.size());
  for (std::size_t p = 0; p + 1 < count; ++p) {
    if ((p > 0 && word[p - 1]) || inMarkup[p]) continue;
    const auto bucket = byStart_.find(Key(folded[p], folded[p + 1]));
    if (bucket == byStart_.end()) continue;
    for (const std::size_t i : bucket->second) {
      const auto& name = names_[i].folded;
      const std::size_t end = p + name.size();
      if (end > count || (end < count && word[end])) continue;
      if (std::equal(name.begin(), name.end(), folded.begin() + static_cast<std::ptrdiff_t>(p)) && open(i)) {
        places[i].emplace_back(p, end);
      }
    }
  }

  // Longest names first: each takes its first place that no name before it
  // took over (a place overlapping a new link no longer reads as the name).
  std::vector<std::tuple<std::size_t, std::size_t, std::size_t>> links;  // start, end, name
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (places[i].empty() || targets.count(names_[i].target)) continue;
    for (const auto& [start, end] : places[i]) {
      const bool taken = std::any_of(links.begin(), links.end(), [&](const auto& link) {
        return std::get<0>(link) < end && start < std::get<1>(link);
      });
      if (taken) continue;
      links.emplace_back(start, end, i);
      targets.insert(names_[i].target);
      break;
    }
  }
  if (links.empty()) return std::string(block);
  std::sort(links.begin(), links.end());
  std::string out;
  out.reserve(block.size() + links.size() * 32);
  std::size_t copied = 0;
  for (const auto& [start, end, i] : links) {
    out.append(block, copied, offsets[start] - copied);
    out += LessonTextRules::kLinkOpen;
    out.append(block, offsets[start], offsets[end] - offsets[start]);
    out += LessonTextRules::kLinkSeparator;
    out += names_[i].target;
    out += LessonTextRules::kLinkClose;
    copied = offsets[end];
  }
  out.append(block, copied);
  return out;
}

}  // namespace velmora
