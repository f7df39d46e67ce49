/*
 * Holds one timer's settings and run state, which the two friend scheduler classes read and
 * update. The setters return the item itself so that calls chain, while Pause and Resume move it
 * out of and back into a scheduler.
 */
#include "engine/ui/ScheduledItem.h"

#include "engine/ui/ElementScheduler.h"
#include "engine/ui/PanelScheduler.h"
#include "engine/ui/VisualElement.h"

namespace engine::ui {

ScheduledItem::ScheduledItem(Key, VisualElement* element, std::function<void(TimerState)> action)
    : element_(element), action_(std::move(action)) {}

void ScheduledItem::Restart(double nowMs) {
  startMs_ = nowMs;
  nextDueMs_ = nowMs + delayMs_;
  lastRunMs_ = -1.0;
}

std::shared_ptr<ScheduledItem> ScheduledItem::StartingIn(long delayMs) {
  delayMs_ = delayMs < 0 ? 0.0 : static_cast<double>(delayMs);
  // Counted from the start, not from this call: started at 1000, a delay of 180 is due at 1180.
  nextDueMs_ = startMs_ + delayMs_;
  return shared_from_this();
}

std::shared_ptr<ScheduledItem> ScheduledItem::Every(long intervalMs) {
  intervalMs_ = intervalMs < 0 ? 0.0 : static_cast<double>(intervalMs);
  return shared_from_this();
}

std::shared_ptr<ScheduledItem> ScheduledItem::Until(std::function<bool()> stopCondition) {
  until_ = std::move(stopCondition);
  return shared_from_this();
}

std::shared_ptr<ScheduledItem> ScheduledItem::ForDuration(long durationMs) {
  // A negative duration is stored as -1, the same value as the default.
  durationMs_ = durationMs < 0 ? -1.0 : static_cast<double>(durationMs);
  return shared_from_this();
}

void ScheduledItem::Pause() {
  paused_ = true;
  if (registeredIn_) registeredIn_->Unregister(this);
}

void ScheduledItem::Resume() {
  paused_ = false;
  done_ = false;
  // Leaves the current scheduler first, so activation begins from an unregistered item.
  if (registeredIn_) registeredIn_->Unregister(this);
  if (element_) element_->Schedule().Activate(shared_from_this());
}

void ScheduledItem::ExecuteLater(long delayMs) {
  delayMs_ = delayMs < 0 ? 0.0 : static_cast<double>(delayMs);
  Resume();
}

}  // namespace engine::ui
