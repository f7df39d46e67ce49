#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::layercheck {

// The layer order of src/: the folders (or engine sub-folders, or single
// files such as main.cpp) that docs/architecture.md lists in the code block
// under its "## Layers" heading, one per line, the highest first. A file may
// include only files of its own layer and of layers listed below it.
class LayerOrder {
 public:
  // Reads the order from the architecture document's text. On a missing or
  // malformed diagram returns nothing and says why in `error`.
  static std::optional<LayerOrder> FromArchitectureDoc(std::string_view doc, std::string& error);

  // The layers, lowest first (index = rank).
  const std::vector<std::string>& Layers() const { return layers_; }

  // The rank of the layer a path below src/ belongs to ("app/host/X.h",
  // "engine/core/Task.h", "main.cpp"): the longest listed entry that is the
  // path itself or a folder prefix of it. Nothing when no entry covers it.
  std::optional<std::size_t> RankOf(std::string_view srcPath) const;

 private:
  std::vector<std::string> layers_;
};

}  // namespace velmora::layercheck
