#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Task.h"

namespace velmora {

// Showing and hiding the structures related to a selected structure.
class IRegionActions {
 public:
  virtual ~IRegionActions() = default;
  virtual bool HasRelatedStructures(const std::shared_ptr<engine::GameObject>& structure) = 0;
  // Loads the packages of related structures that are not in the scene yet,
  // then shows them.
  virtual engine::Task<void> ShowRelatedStructuresAsync(std::shared_ptr<engine::GameObject> structure) = 0;
  // Hides again what showing them made visible.
  virtual engine::Task<void> HideRelatedStructuresAsync(std::shared_ptr<engine::GameObject> structure) = 0;
};

}  // namespace velmora
