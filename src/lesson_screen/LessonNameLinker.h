#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lesson_screen/LessonTextBlocks.h"

namespace velmora {

// Links the structure names that a lesson's full text links where they stand
// unlinked in the blocks of its summary: a name at its first place (ignoring
// case, not inside a word) that is not inside a link or a picture, longer
// names before the shorter ones they contain, and every target only once in
// the whole summary. The names are read once; each block is then walked once
// whatever the number of names, so a summary costs time linear in its text.
class LessonNameLinker {
 public:
  explicit LessonNameLinker(const std::vector<LessonTextBlocks::NameLink>& pairs);

  // The block with its names linked; the targets it links join `targets`,
  // and names whose target is already there are left alone.
  std::string Link(std::string_view block, LessonTextBlocks::TargetSet& targets) const;

 private:
  struct Name {
    std::u32string folded;  // case-folded code points
    std::string target;
  };
  static std::uint64_t Key(char32_t first, char32_t second) {
    return (static_cast<std::uint64_t>(first) << 32) | second;
  }

  std::vector<Name> names_;  // in the order of the pairs: longest first
  // The names by their first two folded code points, each list in that order.
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> byStart_;
};

}  // namespace velmora
