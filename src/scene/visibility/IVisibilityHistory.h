#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"

namespace velmora {

// Isolation of structures, and the undoable visibility steps.
class IVisibilityHistory {
 public:
  virtual ~IVisibilityHistory() = default;

  virtual bool IsIsolated() const = 0;
  // Shows only these objects and what the structure rules keep with them;
  // the rest of the model takes the layer mode's display mode. Nothing for
  // an empty list.
  virtual void Isolate(const std::vector<std::shared_ptr<engine::GameObject>>& objects) = 0;
  // Restores the visibility from before the isolation.
  virtual void EndIsolation() = 0;
  // Ends an isolation whose visibility step was undone meanwhile.
  virtual void SyncWithStepCount() = 0;
  // Undoes the last visibility step; false when there is none.
  virtual bool UndoLastStep() = 0;
  virtual int Depth() const = 0;
  // Ends any isolation without touching the objects' flags and forgets the steps.
  virtual void Reset() = 0;
};

}  // namespace velmora
