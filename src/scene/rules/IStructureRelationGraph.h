#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Ancestor paths and descendants of structures over the parent relation.
class IStructureRelationGraph {
 public:
  virtual ~IStructureRelationGraph() = default;

  // The name keys from the structure itself upwards, ending at the stop
  // record of its ancestor-path rule; empty for a name the catalogue lacks.
  virtual std::vector<std::string> GetAncestorPath(std::string_view name) = 0;
  // The paths of several names joined, each name once (first seen kept).
  virtual std::vector<std::string> GetAncestors(std::span<const std::string> names) = 0;
  // Breadth first over the children; the structure itself first when asked.
  virtual std::vector<std::string> GetDescendants(std::string_view name, bool includeSelf) = 0;
  virtual std::vector<std::string> GetDescendantsOfAll(std::span<const std::string> names) = 0;
};

}  // namespace velmora
