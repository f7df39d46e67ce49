#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The asset keys ('label:key' texts of the asset batch loader) that make up
// one content id, in loading order (owned by the 3D viewer).
class IContentAssetKeys {
 public:
  virtual ~IContentAssetKeys() = default;
  virtual std::vector<std::string> GetAssetKeys(std::string_view contentId) = 0;
};

}  // namespace velmora
