/*
 * Inverts a boolean on a click or key press, and leaves what follows from the new value to the
 * base field and OnValueChanged.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Attributes.h"

namespace engine::ui {

void Toggle::SetText(std::string text) {
  text_ = std::move(text);
  MarkLayoutDirty();
  MarkDirtyRepaint();
}

void Toggle::HandleEventBubbleUp(EventBase& event) {
  auto id = event.TypeId();
  if (id == EventTypeOf<ClickEvent>()) {
    // Clicks have no target test, unlike keys, so one that bubbles up from a child inverts the
    // value too.
    if (EnabledInHierarchy()) SetValue(!Value());
  } else if (id == EventTypeOf<KeyDownEvent>() && event.Target() == this) {
    auto key = static_cast<KeyDownEvent&>(event).GetKeyCode();
    if ((key == KeyCode::Space || key == KeyCode::Return) && EnabledInHierarchy()) {
      SetValue(!Value());
      event.StopPropagation();
    }
  }
}

bool Toggle::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "value") {
    SetValueWithoutNotify(attributes::IsTrue(value));
    return true;
  }
  if (name == "text") {
    SetText(std::string(value));
    return true;
  }
  return BaseField::SetAttribute(name, value);
}

}  // namespace engine::ui
