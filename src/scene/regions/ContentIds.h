#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/Text.h"

namespace velmora {

// The grammar of content ids: one part, or several joined by '+'; a part is
// type tokens and a region key joined by '_', the region key optionally
// followed by a side marker (".lt", ".rt"): "bone_muscle_upperlimb.lt".
struct ContentIds {
  static constexpr char kPartSeparator = '+';
  static constexpr char kTokenSeparator = '_';
  // The content the viewer opens when nothing else is chosen, and the one it
  // falls back to when it resets in place: the whole body with its bones,
  // ligaments, cartilage, muscles and organs.
  static constexpr std::string_view kDefaultStartContentId = "bone_ligament_cartilage_muscle_organ_body";

  using TypeSet = std::unordered_set<std::string, engine::text::IgnoreCaseHash, engine::text::IgnoreCaseEqual>;

  // The trimmed, non-blank parts.
  static std::vector<std::string> SplitContentId(std::string_view contentId);
  // The side marker a text ends with (ignoring case, as written), or empty.
  static std::string SideMarkerOf(std::string_view text);
  static std::string WithoutSideMarker(std::string_view text);
  // The type tokens of every part (trimmed, lower case); a part of one token
  // has none.
  static TypeSet GetContentTypes(std::string_view contentId);
  // The region key of every part, lower case, followed by the part's side
  // marker; without repeats (ignoring case), in first-seen order.
  static std::vector<std::string> GetContentRegionKeys(std::string_view contentId);
  // The region key of one part id: its last '_' piece in lower case, then
  // its side marker ("Bone_UpperLimb.LT" gives "upperlimb.LT").
  static std::string RegionKeyFromName(std::string_view name);
  // The same modules in the whole body: every part's region key (and side)
  // replaced by the default region key, repeats dropped ("bone_organ_head+
  // organ_upperlimb.rt" gives "bone_organ_body+organ_body"); empty when no
  // part names a module.
  static std::string WholeBodyForm(std::string_view contentId);
  // Whether a content id holds the text (ignoring case).
  static bool Mentions(std::string_view contentId, std::string_view text);
};

}  // namespace velmora
