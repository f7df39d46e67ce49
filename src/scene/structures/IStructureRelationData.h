#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Relation lists by structure name and relation kind (RelationKinds).
class IStructureRelationData {
 public:
  virtual ~IStructureRelationData() = default;

  // The names a structure points to under the kind, in data order; empty
  // when there are none. Under the parent kind the first one is the parent.
  virtual const std::vector<std::string>& GetTargets(std::string_view name, std::string_view kind) const = 0;
  // The names that point to the structure under the kind (under the parent
  // kind: its children), in data order.
  virtual std::vector<std::string> GetSources(std::string_view name, std::string_view kind) const = 0;
};

}  // namespace velmora
