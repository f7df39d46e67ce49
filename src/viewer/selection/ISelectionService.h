#pragma once

#include <memory>

#include "engine/core/GameObject.h"

namespace velmora {

// The one way to change the selection.
class ISelectionService {
 public:
  virtual ~ISelectionService() = default;

  // Replaces the selection with the object (or toggles it while
  // multi-selection is on).
  virtual void Select(const std::shared_ptr<engine::GameObject>& object) = 0;
  // Adds the object to the selection (a marker object after its owner).
  virtual void AddToSelection(const std::shared_ptr<engine::GameObject>& object) = 0;
};

}  // namespace velmora
