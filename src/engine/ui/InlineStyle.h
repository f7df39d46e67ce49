#pragma once

#include "engine/ui/StyleProperties.h"

namespace engine::ui {

// The inline style of an element (what code and the layout file's style
// attribute set on the element itself). Every property starts unset; an unset
// property takes its value from the style sheets. Assigning
// StyleKeyword::Null removes an inline value again.
struct InlineStyle {
#define VELMORA_UI_INLINE_MEMBER(type, member, name, inherited, initial) StyleValue<type> member;
  VELMORA_UI_STYLE_PROPERTIES(VELMORA_UI_INLINE_MEMBER)
#undef VELMORA_UI_INLINE_MEMBER

  // True when no property is set.
  bool IsEmpty() const;
  // Removes every inline value.
  void Clear() { *this = InlineStyle{}; }
};

}  // namespace engine::ui
