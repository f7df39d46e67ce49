/*
 * Runs timed items against a millisecond clock, then reschedules or drops each one after its
 * action. Register and Unregister keep items_ and the registeredIn_ pointer of an item in step,
 * and Update relies on that pointer to notice items removed while it runs.
 */
#include "engine/ui/PanelScheduler.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/ui/ElementScheduler.h"
#include "engine/ui/VisualElement.h"

namespace engine::ui {

PanelScheduler::~PanelScheduler() {
  // Items are shared and may outlive the scheduler, so their back pointers must not dangle.
  for (const auto& item : items_) item->registeredIn_ = nullptr;
}

double PanelScheduler::NowMs() { return Runtime::HasCurrent() ? Runtime::Current().UnscaledTime() * 1000.0 : 0.0; }

void PanelScheduler::Register(const std::shared_ptr<ScheduledItem>& item) {
  if (item->registeredIn_ == this) return;
  if (item->registeredIn_) item->registeredIn_->Unregister(item.get());
  item->Restart(NowMs());
  item->registeredIn_ = this;
  items_.push_back(item);
}

void PanelScheduler::Unregister(ScheduledItem* item) {
  if (item->registeredIn_ != this) return;
  item->registeredIn_ = nullptr;
  std::erase_if(items_, [item](const auto& i) { return i.get() == item; });
}

void PanelScheduler::Update() {
  // Small tolerance: a delay measured on the frame clock should not miss its
  // frame by a rounding error.
  constexpr double kToleranceMs = 1e-6;
  double now = NowMs();
  // The copy keeps the items alive and the loop valid while actions register or unregister items.
  auto snapshot = items_;
  for (const auto& item : snapshot) {
    if (item->registeredIn_ != this || !item->IsActive()) continue;
    auto finish = [&] {
      item->done_ = true;
      Unregister(item.get());
      if (item->element_) item->element_->Schedule().Forget(item.get());
    };
    if (item->until_ && item->until_()) {
      finish();
      continue;
    }
    if (now + kToleranceMs < item->nextDueMs_) continue;
    // A negative lastRunMs_ means no run yet, so the first delta counts from the start.
    TimerState state{item->startMs_, now, item->lastRunMs_ < 0 ? now - item->startMs_ : now - item->lastRunMs_};
    item->lastRunMs_ = now;
    try {
      if (item->action_) item->action_(state);
    } catch (...) {
      Debug::LogException(std::current_exception());
    }
    // The action may have paused, resumed or rescheduled the item.
    if (item->registeredIn_ != this || !item->IsActive() || item->lastRunMs_ != now) continue;
    if (item->durationMs_ >= 0.0 && now - item->startMs_ + kToleranceMs >= item->durationMs_) {
      finish();
    } else if (item->intervalMs_ > 0.0) {
      double next = item->nextDueMs_ + item->intervalMs_;
      // Keeps the rhythm unless the next slot has passed too: due 100 with interval 50 gives 150
      // at time 120, but 220 at time 170, with no catch-up runs.
      item->nextDueMs_ = next <= now ? now + item->intervalMs_ : next;
    } else {
      finish();
    }
  }
}

}  // namespace engine::ui
