/*
 * Splits a content id into parts and pairs each type word of a part with the region word that ends
 * it.
 */
#include "viewer/model/PartContentAssetKeys.h"

#include <unordered_set>

#include "app/prefs/ContentSelectionPrefs.h"
#include "engine/core/Text.h"
#include "scene/regions/ContentIds.h"
#include "scene/regions/RegionKeys.h"

namespace velmora {

std::vector<std::string> PartContentAssetKeys::GetAssetKeys(std::string_view contentId) {
  std::vector<std::string> keys;
  std::unordered_set<std::string> seen;
  for (const auto& part : ContentIds::SplitContentId(contentId)) {
    // The side marker is taken off first; left on, it would stay stuck to the region word and
    // defeat the comparison with the default region below.
    std::string side = engine::text::ToLower(ContentIds::SideMarkerOf(part));
    auto tokens = engine::text::Split(ContentIds::WithoutSideMarker(part), ContentIds::kTokenSeparator);
    if (tokens.size() < 2) continue;
    std::string region = engine::text::ToLower(engine::text::Trim(tokens.back()));
    if (region == ContentSelectionPrefs::kDefaultRegionKey) region = RegionKeys::Default();
    region += side;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
      std::string type = engine::text::ToLower(engine::text::Trim(tokens[i]));
      if (type.empty()) continue;
      std::string key = type + ContentIds::kTokenSeparator + region;
      // The set spans all parts, so "Bone_Bone_Head+bone_head" yields "bone_head" once, at its
      // first place.
      if (seen.insert(key).second) keys.push_back(std::move(key));
    }
  }
  return keys;
}

}  // namespace velmora
