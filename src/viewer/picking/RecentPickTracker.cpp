/*
 * Hides picked objects and remembers the time, so a double click can tell that its own clicks hid
 * something.
 */
#include "viewer/picking/RecentPickTracker.h"

#include <cmath>

#include "engine/core/Runtime.h"

namespace velmora {

bool RecentPickTracker::TryHidePicked(const std::shared_ptr<engine::GameObject>& object) {
  if (!enabled_ || !engine::IsAlive(object) || !object->ActiveInHierarchy()) return false;
  visibility_->Hide(object);
  lastHideTime_ = engine::Runtime::Current().Time();
  pending_ = true;
  objectHidden_.Invoke(object);
  return true;
}

bool RecentPickTracker::WasHiddenWithin(float seconds) {
  if (!pending_) return false;
  // Cleared whatever the answer, so one hide is reported at most once.
  pending_ = false;
  double elapsed = engine::Runtime::Current().Time() - lastHideTime_;
  // A negative window counts as zero.
  return elapsed >= 0.0 && elapsed <= std::fmax(0.0, static_cast<double>(seconds));
}

}  // namespace velmora
