#pragma once

#include "engine/core/Event.h"

namespace velmora {

// Announces that structures were shown or hidden, and keeps the recorded
// visibility steps that can be undone.
class IVisibilityChangeNotifier {
 public:
  virtual ~IVisibilityChangeNotifier() = default;

  virtual engine::Event<>& VisibilityChanged() = 0;
  // Raised by a model load that asks for it, once its structures are shown.
  virtual engine::Event<>& StructuresShown() = 0;
  virtual void NotifyVisibilityChanged() = 0;
  virtual void NotifyStructuresShown() = 0;

  // The number of recorded visibility steps.
  virtual int StepCount() const = 0;
  // Records the current visibility of the model's structures as one more step.
  virtual void RecordStep() = 0;
  // Puts back the visibility of the last step and drops it; false when there
  // is none.
  virtual bool UndoStep() = 0;
  virtual void ClearSteps() = 0;
};

}  // namespace velmora
