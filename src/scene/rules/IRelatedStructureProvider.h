#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace velmora {

// Which structure names belong with a picked structure.
class IRelatedStructureProvider {
 public:
  virtual ~IRelatedStructureProvider() = default;
  // False for an object without a structure record.
  virtual bool Matches(const std::shared_ptr<engine::GameObject>& structure) = 0;
  // The related names, each once.
  virtual std::vector<std::string> GetRelated(const std::shared_ptr<engine::GameObject>& structure) = 0;
};

// The first provider (in binding order) that matches a structure.
class IRelationProviderSet {
 public:
  virtual ~IRelationProviderSet() = default;
  virtual IRelatedStructureProvider& GetProvider(const std::shared_ptr<engine::GameObject>& structure) = 0;
};

}  // namespace velmora
