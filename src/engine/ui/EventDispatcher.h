#pragma once

namespace engine::ui {

class EventBase;
class VisualElement;

// Sends an event through the tree: the trickle-down callbacks of the
// target's ancestors from the root down, the target's own callbacks, then the
// bubble-up callbacks of the ancestors back up, and finally the target's
// default action. The propagation path is fixed when dispatching starts.
class EventDispatcher {
 public:
  static void Dispatch(EventBase& event, VisualElement& target);

 private:
  // Runs one element's callbacks of one phase; false when the event was
  // stopped immediately.
  static bool Invoke(EventBase& event, VisualElement& element, bool trickleDown);
};

}  // namespace engine::ui
