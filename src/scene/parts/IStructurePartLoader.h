#pragma once

#include <string>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"

namespace velmora {

// Makes the model parts that hold named structures present in the scene
// ahead of need (the lessons preload the parts of their coming steps).
class IStructurePartLoader {
 public:
  virtual ~IStructurePartLoader() = default;

  // Loads the part that holds the structure, when it is not loaded yet.
  virtual engine::Task<void> EnsurePartLoadedAsync(std::string structureName, engine::CancellationToken token) = 0;
  // Unloads the parts loaded here for structures other than these.
  virtual void UnloadPartsExcept(const std::vector<std::string>& structureNames) = 0;
};

}  // namespace velmora
