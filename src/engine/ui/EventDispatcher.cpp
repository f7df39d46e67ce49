/*
 * Carries one event synchronously down the ancestors, to the target, back up and into the default
 * action. Each step sets the phase and current target before it runs an element's handler and,
 * through Invoke, its callbacks. Stopping propagation ends the walk through the tree but leaves
 * the default action to PreventDefault.
 */
#include "engine/ui/EventDispatcher.h"

#include <memory>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/ui/VisualElement.h"

namespace engine::ui {

bool EventDispatcher::Invoke(EventBase& event, VisualElement& element, bool trickleDown) {
  auto callbacks = element.CallbacksFor(event.TypeId(), trickleDown);
  for (const auto& callback : callbacks) {
    // An exception is logged here, so the remaining callbacks still run.
    try {
      (*callback)(event);
    } catch (...) {
      Debug::LogException(std::current_exception());
    }
    if (event.IsImmediatePropagationStopped()) return false;
  }
  return true;
}

void EventDispatcher::Dispatch(EventBase& event, VisualElement& target) {
  // The shared pointers keep target and ancestors alive even if a callback takes them out of the
  // tree.
  std::vector<std::shared_ptr<VisualElement>> path;  // target first
  for (VisualElement* e = &target; e; e = e->Parent()) path.push_back(e->shared_from_this());
  event.target_ = &target;
  bool skipDisabled = event.SkipsDisabledElements();
  auto skips = [&](const VisualElement& e) { return skipDisabled && !e.EnabledInHierarchy(); };

  // Trickle down: root to the target's parent.
  if (event.TricklesDown()) {
    event.phase_ = PropagationPhase::TrickleDown;
    // Counts down to index 1, since index 0 is the target: a path of 3 visits 2, then 1.
    for (std::size_t i = path.size(); i-- > 1;) {
      VisualElement& e = *path[i];
      if (skips(e)) continue;
      event.currentTarget_ = &e;
      e.HandleEventTrickleDown(event);
      if (event.IsImmediatePropagationStopped()) break;
      if (!Invoke(event, e, true)) break;
      if (event.IsPropagationStopped()) break;
    }
  }

  // At the target: its trickle-down callbacks, then its bubble-up ones.
  if (!event.IsPropagationStopped() && !skips(target)) {
    event.phase_ = PropagationPhase::AtTarget;
    event.currentTarget_ = &target;
    target.HandleEventTrickleDown(event);
    // The target's bubble-up handler runs even for events that do not bubble and after
    // StopPropagation; an immediate stop skips it.
    if (!event.IsImmediatePropagationStopped() && Invoke(event, target, true) && Invoke(event, target, false)) {
      target.HandleEventBubbleUp(event);
    }
  }

  // Bubble up: the target's parent to the root.
  if (event.Bubbles() && !event.IsPropagationStopped()) {
    event.phase_ = PropagationPhase::BubbleUp;
    for (std::size_t i = 1; i < path.size(); ++i) {
      VisualElement& e = *path[i];
      if (skips(e)) continue;
      event.currentTarget_ = &e;
      // On the way up the callbacks come before the element's own handler, the reverse of the way
      // down.
      if (!Invoke(event, e, false)) break;
      e.HandleEventBubbleUp(event);
      if (event.IsPropagationStopped()) break;
    }
  }

  if (!event.IsDefaultPrevented() && !skips(target)) {
    event.phase_ = PropagationPhase::DefaultAction;
    event.currentTarget_ = &target;
    target.ExecuteDefaultAction(event);
  }
  event.phase_ = PropagationPhase::None;
  event.currentTarget_ = nullptr;
}

}  // namespace engine::ui
