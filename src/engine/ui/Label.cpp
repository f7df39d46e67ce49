/*
 * Adds drag selection on top of the base text element's event and attribute handling. A primary
 * press stores the pointer id and captures that pointer, so moves keep arriving outside the label
 * until up or cancel ends the drag.
 */
#include "engine/ui/Label.h"

#include "engine/ui/Attributes.h"
#include "engine/ui/UiEvents.h"

namespace engine::ui {

void Label::HandleEventBubbleUp(EventBase& event) {
  TextElement::HandleEventBubbleUp(event);
  if (!selection_.IsSelectable() || event.Target() != this) return;
  const PointerData* pointer = event.Pointer();
  if (!pointer) return;
  auto id = event.TypeId();
  if (id == EventTypeOf<PointerDownEvent>()) {
    if (pointer->button != 0) return;
    int index = CursorIndexAt(WorldToLocal(pointer->position));
    // Without Shift both ends land on the pressed index; with Shift the select index stays and
    // only the cursor moves. Pressing at 3 and dragging to 7 gives cursor 7, select index 3.
    bool extend = (pointer->modifiers & ModifierShift) != 0;
    selection_.SelectRange(index, extend ? selection_.SelectIndex() : index);
    selectingPointer_ = pointer->pointerId;
    CapturePointer(pointer->pointerId);
  } else if (pointer->pointerId != selectingPointer_) {
    return;
  } else if (id == EventTypeOf<PointerMoveEvent>()) {
    selection_.SelectRange(CursorIndexAt(WorldToLocal(pointer->position)), selection_.SelectIndex());
  } else if (id == EventTypeOf<PointerUpEvent>() || id == EventTypeOf<PointerCancelEvent>()) {
    selectingPointer_ = -1;
    ReleasePointer(pointer->pointerId);
  }
}

bool Label::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "selectable") {
    selection_.SetSelectable(attributes::IsTrue(value));
    return true;
  }
  return TextElement::SetAttribute(name, value);
}

}  // namespace engine::ui
