#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "scene/services/IContentAssetKeys.h"

namespace velmora {

// The asset keys of a content id as the content catalogue labels the model's
// parts: one key per type word and part, "<type>_<region key><side marker>"
// in lower case, without repeats, in the order the id names them.
// "bone_ligament_upperlimb.lt+bone_head" gives "bone_upperlimb.lt",
// "ligament_upperlimb.lt" and "bone_head". The content selection's name of
// the whole body ("bone_full") stands for the default region key
// ("bone_body"). A part of a single word names no asset.
class PartContentAssetKeys : public IContentAssetKeys {
 public:
  std::vector<std::string> GetAssetKeys(std::string_view contentId) override;
};

}  // namespace velmora
