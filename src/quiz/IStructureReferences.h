#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace velmora {

// Turns scene objects into the structure ids that quiz records store, and
// ids back into objects of the loaded scene.
class IStructureReferences {
 public:
  virtual ~IStructureReferences() = default;
  // Empty for a null object.
  virtual std::string GetStructureId(const std::shared_ptr<engine::GameObject>& object) = 0;
  // The objects the ids name, in order of first resolution, without repeats;
  // ids that name nothing are skipped.
  virtual std::vector<std::shared_ptr<engine::GameObject>> ResolveStructureIds(
      const std::vector<std::string>& ids) = 0;
};

}  // namespace velmora
