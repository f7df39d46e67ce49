/*
 * Switches elements between flex and no display, and reads that state back.
 */
#include "settings_tools/ElementDisplay.h"

#include "engine/ui/VisualElement.h"

namespace velmora {

void ElementDisplay::Show(engine::ui::VisualElement* element, bool shown) {
  if (element) element->Style().display = shown ? engine::ui::DisplayStyle::Flex : engine::ui::DisplayStyle::None;
}

bool ElementDisplay::IsShown(const engine::ui::VisualElement* element) {
  // An inline None counts as hidden even while the computed style still says otherwise; a null
  // element is not shown.
  return element && element->GetComputedStyle().display != engine::ui::DisplayStyle::None &&
         !(element->InlineStyleValues().display.IsSet() &&
           element->InlineStyleValues().display.value() == engine::ui::DisplayStyle::None);
}

}  // namespace velmora
