#include "engine/ui/Label.h"

#include "engine/core/Text.h"
#include "engine/ui/UiEvents.h"

namespace engine::ui {

void Label::HandleEventBubbleUp(EventBase& event) {
  TextElement::HandleEventBubbleUp(event);
  if (!selection_.IsSelectable() || event.Target() != this) return;
  auto id = event.TypeId();
  if (id == EventTypeOf<PointerDownEvent>()) {
    auto& e = static_cast<PointerDownEvent&>(event);
    if (e.Button() != 0) return;
    int index = CursorIndexAt(WorldToLocal(e.Position()));
    selection_.SelectRange(index, e.ShiftKey() ? selection_.SelectIndex() : index);
    selectingPointer_ = e.PointerId();
    CapturePointer(e.PointerId());
  } else if (id == EventTypeOf<PointerMoveEvent>()) {
    auto& e = static_cast<PointerMoveEvent&>(event);
    if (e.PointerId() != selectingPointer_) return;
    selection_.SelectRange(CursorIndexAt(WorldToLocal(e.Position())), selection_.SelectIndex());
  } else if (id == EventTypeOf<PointerUpEvent>() || id == EventTypeOf<PointerCancelEvent>()) {
    auto pointerId = id == EventTypeOf<PointerUpEvent>() ? static_cast<PointerUpEvent&>(event).PointerId()
                                                         : static_cast<PointerCancelEvent&>(event).PointerId();
    if (pointerId != selectingPointer_) return;
    selectingPointer_ = -1;
    ReleasePointer(pointerId);
  }
}

bool Label::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "selectable") {
    selection_.SetSelectable(text::EqualsIgnoreCase(text::TrimView(value), "true"));
    return true;
  }
  return TextElement::SetAttribute(name, value);
}

}  // namespace engine::ui
