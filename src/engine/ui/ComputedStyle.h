#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/ui/StyleProperties.h"

namespace engine::ui {

// The values of every style property of an element after the cascade: the
// initial values, overridden by inherited values, matching style sheet rules
// (by specificity, then order) and the inline style. Lengths keep their unit
// (the layout resolves percentages), except the font size, which is in
// pixels. Custom properties ("--name") are inherited and shared between
// elements that do not change them.
struct ComputedStyle {
#define VELMORA_UI_COMPUTED_MEMBER(type, member, name, inherited, initial) type member = initial;
  VELMORA_UI_STYLE_PROPERTIES(VELMORA_UI_COMPUTED_MEMBER)
#undef VELMORA_UI_COMPUTED_MEMBER

  using CustomProperties = std::map<std::string, std::string, std::less<>>;
  std::shared_ptr<const CustomProperties> customProperties;

  // The text of a custom property ("--accent"), or null.
  const std::string* CustomProperty(std::string_view name) const;

  // Whether two styles lay an element out alike (every property the layout
  // reads is equal); a change of the others needs only a repaint.
  bool LayoutEquals(const ComputedStyle& other) const;
  bool operator==(const ComputedStyle& other) const;

  static const ComputedStyle& Initial();
};

}  // namespace engine::ui
