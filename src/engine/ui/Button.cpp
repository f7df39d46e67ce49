/*
 * Turns the events that reach a button into Clicked callbacks and its pressed look. A press
 * records and captures its pointer, and the matching release or cancel undoes both; the callbacks
 * run from the click event or a key, not from the release.
 */
#include "engine/ui/Button.h"

#include "engine/ui/UiEvents.h"

namespace engine::ui {

Button::Button() { SetFocusable(true); }

Button::Button(std::function<void()> clickAction) : Button() {
  if (clickAction) clicked_.Add(std::move(clickAction));
}

void Button::HandleEventBubbleUp(EventBase& event) {
  TextElement::HandleEventBubbleUp(event);
  auto id = event.TypeId();
  if (id == EventTypeOf<ClickEvent>()) {
    if (EnabledInHierarchy()) clicked_.Invoke();
  } else if (id == EventTypeOf<PointerDownEvent>()) {
    const PointerData& pointer = *event.Pointer();
    if (pointer.button != 0 || !EnabledInHierarchy()) return;
    pressedPointer_ = pointer.pointerId;
    SetPseudoState(PseudoActive, true);
    CapturePointer(pointer.pointerId);
  } else if (id == EventTypeOf<PointerUpEvent>() || id == EventTypeOf<PointerCancelEvent>()) {
    int pointerId = event.Pointer()->pointerId;
    // Another pointer's release must not end this press. Enabled is not checked, so a button
    // disabled while pressed still drops its active state and capture.
    if (pointerId != pressedPointer_) return;
    pressedPointer_ = -1;
    SetPseudoState(PseudoActive, false);
    ReleasePointer(pointerId);
  } else if (id == EventTypeOf<KeyDownEvent>() && event.Target() == this) {
    auto key = static_cast<KeyDownEvent&>(event).GetKeyCode();
    if ((key == KeyCode::Return || key == KeyCode::KeypadEnter || key == KeyCode::Space) && EnabledInHierarchy()) {
      clicked_.Invoke();
      event.StopPropagation();
    }
  }
}

}  // namespace engine::ui
