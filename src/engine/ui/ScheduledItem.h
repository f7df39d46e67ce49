#pragma once

#include <functional>
#include <memory>

namespace engine::ui {

class ElementScheduler;
class PanelScheduler;
class VisualElement;

// Times handed to a scheduled action, in milliseconds of the engine's
// unscaled clock.
struct TimerState {
  double start = 0.0;      // when the item was (re)started
  double now = 0.0;        // this run
  double deltaTime = 0.0;  // since the previous run (since the start for the first)
};

// One action scheduled on an element (VisualElement::Schedule().Execute).
// It runs on a panel update once its delay has passed, and again every
// interval when one is set, until paused, until its stop condition holds or
// its duration is over. It runs only while its element is attached to a
// panel; attaching (again) and resuming restart the delay.
//
//   auto item = element->Schedule().Execute([&] { Close(); })->StartingIn(180);
//   element->Schedule().Execute(step)->Every(35);   // first run on the next update
class ScheduledItem : public std::enable_shared_from_this<ScheduledItem> {
 public:
  // The element it is scheduled on; null once that element is gone.
  VisualElement* Element() const { return element_; }
  // Neither paused nor finished (it runs when its element is attached).
  bool IsActive() const { return !paused_ && !done_; }

  std::shared_ptr<ScheduledItem> StartingIn(long delayMs);
  std::shared_ptr<ScheduledItem> Every(long intervalMs);
  std::shared_ptr<ScheduledItem> Until(std::function<bool()> stopCondition);
  std::shared_ptr<ScheduledItem> ForDuration(long durationMs);

  void Pause();
  // Makes the item run again (also after it finished), its delay counted
  // from now.
  void Resume();
  // Resume with a new delay.
  void ExecuteLater(long delayMs);

  // Constructed by ElementScheduler only.
  struct Key {
    explicit Key() = default;
  };
  ScheduledItem(Key, VisualElement* element, std::function<void(TimerState)> action);

 private:
  friend class ElementScheduler;
  friend class PanelScheduler;

  void Restart(double nowMs);

  VisualElement* element_;
  std::function<void(TimerState)> action_;
  std::function<bool()> until_;
  double delayMs_ = 0.0;
  double intervalMs_ = 0.0;
  double durationMs_ = -1.0;
  double startMs_ = 0.0;
  double nextDueMs_ = 0.0;
  double lastRunMs_ = -1.0;
  bool paused_ = false;
  bool done_ = false;
  PanelScheduler* registeredIn_ = nullptr;
};

}  // namespace engine::ui
