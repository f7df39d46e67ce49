#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "layercheck/LayerOrder.h"

namespace velmora::layercheck {

// Checks the includes of every source file below <root>/src against the
// layer order of <root>/docs/architecture.md.
class LayerCheck {
 public:
  // One include that runs up the layers, or one source file that no layer
  // covers (then `include` and `toLayer` are empty).
  struct Finding {
    std::string file;  // below src/
    int line = 0;
    std::string include;
    std::string fromLayer;
    std::string toLayer;
  };

  // The findings of the tree under `src` (a folder) for `order`, sorted by file and line.
  static std::vector<Finding> Check(const std::filesystem::path& src, const LayerOrder& order);

  // Reads the order, checks the tree, prints each finding and a summary to
  // `out`; 0 when the tree keeps the order, 1 when it does not, 2 when the
  // document or the tree cannot be read.
  static int Run(const std::filesystem::path& root, std::ostream& out);
};

}  // namespace velmora::layercheck
