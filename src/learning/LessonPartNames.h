#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/prefs/ContentSelectionPrefs.h"
#include "learning/IStructureGroupResolver.h"

namespace velmora::learning {

// The one rule that turns a catalogue entry's content ids into the names of
// the model parts its lesson loads; the item opener, the lesson screen and
// the narrated lesson all use it.
//   1. Tokens: every non-blank id split at ',', each piece trimmed, empty
//      pieces dropped (order and repeats kept).
//   2. The tokens go through the group resolver (groups, "type_category"
//      pairs, "prefix*" wildcards, exclusions; anything else stays itself).
//   3. An empty expansion of tokens naming the default region ("bone_full")
//      loads nothing.
//   4. A non-empty expansion, or any expansion when a token excludes (its
//      exclusion removed everything), is the answer; otherwise the tokens.
class LessonPartNames {
 public:
  // A token holding this text (ignoring case) names the default region.
  static constexpr std::string_view kDefaultRegionAlias = ContentSelectionPrefs::kDefaultRegionKey;

  static std::vector<std::string> Tokens(const std::vector<std::string>& contentIds);
  // Without a resolver the tokens are the answer.
  static std::vector<std::string> FromContentIds(const std::vector<std::string>& contentIds,
                                                 IStructureGroupResolver* groups);
};

}  // namespace velmora::learning
