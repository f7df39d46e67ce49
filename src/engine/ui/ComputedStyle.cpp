/*
 * Looks up custom properties and compares computed styles at two levels: everything, or just what
 * affects layout. A pair can differ under operator== and still pass LayoutEquals.
 */
#include "engine/ui/ComputedStyle.h"

namespace engine::ui {

// The pointer leads into the shared map, so it must not be used after the last style holding that
// map is gone.
const std::string* ComputedStyle::CustomProperty(std::string_view name) const {
  if (!customProperties) return nullptr;
  auto it = customProperties->find(name);
  return it == customProperties->end() ? nullptr : &it->second;
}

// This list is written by hand: a property the layout starts to read must be added here, or a
// change to it will look like a repaint.
bool ComputedStyle::LayoutEquals(const ComputedStyle& o) const {
  return display == o.display && position == o.position && left == o.left && top == o.top && right == o.right &&
         bottom == o.bottom && width == o.width && height == o.height && minWidth == o.minWidth &&
         minHeight == o.minHeight && maxWidth == o.maxWidth && maxHeight == o.maxHeight &&
         marginLeft == o.marginLeft && marginTop == o.marginTop && marginRight == o.marginRight &&
         marginBottom == o.marginBottom && paddingLeft == o.paddingLeft && paddingTop == o.paddingTop &&
         paddingRight == o.paddingRight && paddingBottom == o.paddingBottom &&
         borderLeftWidth == o.borderLeftWidth && borderTopWidth == o.borderTopWidth &&
         borderRightWidth == o.borderRightWidth && borderBottomWidth == o.borderBottomWidth &&
         flexDirection == o.flexDirection && flexWrap == o.flexWrap && flexGrow == o.flexGrow &&
         flexShrink == o.flexShrink && flexBasis == o.flexBasis && justifyContent == o.justifyContent &&
         alignItems == o.alignItems && alignSelf == o.alignSelf && alignContent == o.alignContent &&
         fontSize == o.fontSize && fontStyle == o.fontStyle &&
         whiteSpace == o.whiteSpace && translate == o.translate;
}

bool ComputedStyle::operator==(const ComputedStyle& o) const {
#define VELMORA_UI_COMPUTED_EQUAL(type, member, name, inherited, initial) \
  if (!(member == o.member)) return false;
  // Expands to one comparison for each property in the list, so a new property is covered without
  // an edit here.
  VELMORA_UI_STYLE_PROPERTIES(VELMORA_UI_COMPUTED_EQUAL)
#undef VELMORA_UI_COMPUTED_EQUAL
  if (customProperties == o.customProperties) return true;
  // Different maps with equal contents are equal, but no map and an empty map are not. The pointer
  // test above spares elements that share a map the full comparison.
  if (!customProperties || !o.customProperties) return false;
  return *customProperties == *o.customProperties;
}

const ComputedStyle& ComputedStyle::Initial() {
  static const ComputedStyle initial;
  return initial;
}

}  // namespace engine::ui
