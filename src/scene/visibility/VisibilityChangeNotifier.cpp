/*
 * Records steps as snapshots of the registry's structures and undoes them newest first.
 */
#include "scene/visibility/VisibilityChangeNotifier.h"

namespace velmora {

void VisibilityChangeNotifier::RecordStep() { steps_.push_back(ActiveStates::Capture(objects_->AllStructures())); }

bool VisibilityChangeNotifier::UndoStep() {
  if (steps_.empty()) return false;
  ActiveStates last = std::move(steps_.back());
  // Dropped before the event, so handlers already see the lower StepCount.
  steps_.pop_back();
  last.Restore();
  NotifyVisibilityChanged();
  return true;
}

}  // namespace velmora
