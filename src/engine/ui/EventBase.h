#pragma once

#include <cstddef>
#include <cstdint>

namespace engine::ui {

class VisualElement;
struct PointerData;

using EventTypeId = std::size_t;

namespace detail {
EventTypeId NextEventTypeId();
}

// A process-wide number per event type.
template <class TEvent>
EventTypeId EventTypeOf() {
  static const EventTypeId id = detail::NextEventTypeId();
  return id;
}

// Where an event is on its way through the tree:
//  - TrickleDown: from the root towards the target's parent (callbacks
//    registered with TrickleDown::TrickleDown);
//  - AtTarget: the target's own callbacks (trickle-down ones first);
//  - BubbleUp: from the target's parent back to the root (the other callbacks);
//  - DefaultAction: the target's default action, after every callback.
enum class PropagationPhase { None, TrickleDown, AtTarget, BubbleUp, DefaultAction };

// The phase a callback is registered for.
enum class TrickleDown { NoTrickleDown, TrickleDown };

// Keyboard modifiers held while an event happened (a bit set).
enum EventModifiers : unsigned {
  ModifierNone = 0,
  ModifierShift = 1,
  ModifierControl = 2,
  ModifierAlt = 4,
  ModifierCommand = 8,
};

// Base of every UI event. Events are plain objects created by the sender and
// dispatched synchronously (VisualElement::SendEvent, the panel's input
// processing); the dispatcher fills target, current target and phase.
class EventBase {
 public:
  virtual ~EventBase() = default;
  virtual EventTypeId TypeId() const = 0;

  bool Bubbles() const { return bubbles_; }
  bool TricklesDown() const { return tricklesDown_; }
  // Input events (pointer, click, wheel, keys) are not handed to callbacks of
  // elements that are disabled in the hierarchy.
  bool SkipsDisabledElements() const { return skipsDisabled_; }

  VisualElement* Target() const { return target_; }
  // The element whose callback runs now.
  VisualElement* CurrentTarget() const { return currentTarget_; }
  PropagationPhase Phase() const { return phase_; }

  // No further element gets the event (the current element's remaining
  // callbacks still run).
  void StopPropagation() { propagationStopped_ = true; }
  // No further callback at all, not even on the current element.
  void StopImmediatePropagation() {
    propagationStopped_ = true;
    immediateStopped_ = true;
  }
  bool IsPropagationStopped() const { return propagationStopped_; }
  bool IsImmediatePropagationStopped() const { return immediateStopped_; }
  // Skips the target's default action (a button's click, a field's editing).
  void PreventDefault() { defaultPrevented_ = true; }
  bool IsDefaultPrevented() const { return defaultPrevented_; }

  // Milliseconds of the engine's unscaled clock when the event was created.
  double Timestamp() const { return timestamp_; }
  // The pointer of a pointer, click or link event; null for the others.
  virtual const PointerData* Pointer() const { return nullptr; }

 protected:
  EventBase(bool bubbles, bool tricklesDown, bool skipsDisabled);

 private:
  friend class EventDispatcher;
  bool bubbles_;
  bool tricklesDown_;
  bool skipsDisabled_;
  bool propagationStopped_ = false;
  bool immediateStopped_ = false;
  bool defaultPrevented_ = false;
  VisualElement* target_ = nullptr;
  VisualElement* currentTarget_ = nullptr;
  PropagationPhase phase_ = PropagationPhase::None;
  double timestamp_ = 0.0;
};

// Gives an event class its type id.
template <class TEvent>
class EventBaseT : public EventBase {
 public:
  EventTypeId TypeId() const final { return EventTypeOf<TEvent>(); }

 protected:
  EventBaseT(bool bubbles, bool tricklesDown, bool skipsDisabled = false)
      : EventBase(bubbles, tricklesDown, skipsDisabled) {}
};

}  // namespace engine::ui
