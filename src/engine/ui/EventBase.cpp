/*
 * Gives event types their numbers and new events their creation time.
 */
#include "engine/ui/EventBase.h"

#include <atomic>

#include "engine/core/Runtime.h"

namespace engine::ui {

namespace detail {
EventTypeId NextEventTypeId() {
  static std::atomic<EventTypeId> next{1};
  return next++;
}
}  // namespace detail

EventBase::EventBase(bool bubbles, bool tricklesDown, bool skipsDisabled)
    : bubbles_(bubbles), tricklesDown_(tricklesDown), skipsDisabled_(skipsDisabled) {
  // Without a current Runtime the timestamp stays 0; 1.5 seconds become 1500.
  if (Runtime::HasCurrent()) timestamp_ = Runtime::Current().UnscaledTime() * 1000.0;
}

}  // namespace engine::ui
