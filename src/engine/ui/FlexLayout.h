#pragma once

#include <memory>
#include <vector>

#include "engine/core/Rect.h"

namespace engine::ui {

class VisualElement;

// The layout pass: a flexbox subset that computes every element's layout
// rectangle from the computed styles.
//
//  - Sizes are border boxes (width and height include padding and border).
//  - flex-direction (row, column and their reverses), flex-wrap (nowrap,
//    wrap, wrap-reverse), flex-grow, flex-shrink (weighted by the basis),
//    flex-basis, justify-content (flex-start, center, flex-end, space-between,
//    space-around, space-evenly), align-items / align-self (flex-start,
//    center, flex-end, stretch), align-content for wrapped lines.
//  - Percent widths, left and right, margins and paddings are of the
//    parent's content width; percent heights, top and bottom of its content
//    height (auto when that is not known).
//  - min/max width and height; position relative (offset by left/top/right/
//    bottom) and absolute (placed in the parent's padding box; left and
//    right both set give the width).
//  - display: none takes an element and its branch out (all zero).
//  - Texts and images size themselves (VisualElement::MeasureContent).
// Not supported: auto margins (count as 0), gaps, aspect ratios, baselines.
class FlexLayout {
 public:
  struct Change {
    std::shared_ptr<VisualElement> element;
    Rect oldRect;
  };

  // Lays the branch out in width x height (the root's layout becomes
  // (0, 0, width, height)); styles are brought up to date first. Answers the
  // elements whose layout rectangle changed, in document order.
  static std::vector<Change> Layout(VisualElement& root, float width, float height);
};

}  // namespace engine::ui
