/*
 * Expands the style property list into one IsSet test per property, ending at the first hit.
 */
#include "engine/ui/InlineStyle.h"

namespace engine::ui {

bool InlineStyle::IsEmpty() const {
#define VELMORA_UI_INLINE_EMPTY(type, member, name, inherited, initial) \
  if (member.IsSet()) return false;
  VELMORA_UI_STYLE_PROPERTIES(VELMORA_UI_INLINE_EMPTY)
#undef VELMORA_UI_INLINE_EMPTY
  return true;
}

}  // namespace engine::ui
