/*
 * Builds a fixed tree of a viewport, a content container and two scrollers, and scrolls by
 * rewriting the content's laid-out rectangle. Wheel input, scroller changes, ScrollTo and mode
 * changes all lead to SetScrollOffset, which clamps the offset, moves the content and then updates
 * the scrollers. The scrollers report back through ValueChanged, and syncing_ keeps that echo from
 * starting another round. The range comes from the laid-out sizes, so OnLayoutApplied clamps and
 * applies the offset again after a layout.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Text.h"
#include "engine/ui/Attributes.h"
#include "engine/ui/UiEvents.h"

namespace engine::ui {

namespace {
// Content of 500 in a viewport of 200 gives 300; content of 150 gives -50 and so 0. NaN sizes also
// give 0, which keeps the upper bound of the clamp valid.
float Range(float content, float viewport) {
  float range = content - viewport;
  return std::isfinite(range) && range > 0 ? range : 0.0f;
}
ScrollerVisibility ParseVisibility(std::string_view value) {
  std::string v = text::ToLower(text::Trim(value));
  if (v == "alwaysvisible" || v == "always-visible") return ScrollerVisibility::AlwaysVisible;
  if (v == "hidden") return ScrollerVisibility::Hidden;
  return ScrollerVisibility::Auto;
}
}  // namespace

ScrollView::ScrollView(ScrollViewMode mode)
    : viewport_(std::make_shared<VisualElement>("content-viewport")),
      content_(std::make_shared<VisualElement>("content-container")),
      vertical_(std::make_shared<Scroller>(true)),
      horizontal_(std::make_shared<Scroller>(false)),
      mode_(mode) {
  AddToClassList("velmora-scroll-view");
  viewport_->AddToClassList("velmora-scroll-view__content-viewport");
  content_->AddToClassList("velmora-scroll-view__content-container");
  viewport_->SetPickingMode(PickingMode::Ignore);
  content_->SetPickingMode(PickingMode::Ignore);
  // The view's own parts are attached with HierarchyAdd, because children added to the view itself
  // are directed to content_ by ContentContainer.
  viewport_->HierarchyAdd(content_);
  HierarchyAdd(viewport_);
  HierarchyAdd(vertical_);
  HierarchyAdd(horizontal_);
  vertical_->Style().display = DisplayStyle::None;
  horizontal_->Style().display = DisplayStyle::None;
  // A value set on a scroller becomes the offset of its axis, and the other axis is passed on
  // unchanged. Changes made by SetScrollOffset itself are skipped through syncing_.
  vertical_->ValueChanged().Add([this](float value) {
    if (!syncing_) SetScrollOffset({offset_.x, value});
  });
  horizontal_->ValueChanged().Add([this](float value) {
    if (!syncing_) SetScrollOffset({value, offset_.y});
  });
  SetMode(mode);
}

void ScrollView::SetMode(ScrollViewMode mode) {
  mode_ = mode;
  EnableInClassList("velmora-scroll-view--vertical", mode == ScrollViewMode::Vertical);
  EnableInClassList("velmora-scroll-view--horizontal", mode == ScrollViewMode::Horizontal);
  EnableInClassList("velmora-scroll-view--vertical-horizontal", mode == ScrollViewMode::VerticalAndHorizontal);
  // An axis that the new mode does not scroll has range 0, so its offset is dropped here: (40, 90)
  // becomes (40, 0) on a switch to Horizontal with a horizontal range of at least 40.
  SetScrollOffset(offset_);
  RefreshScrollers();
}

void ScrollView::SetVerticalScrollerVisibility(ScrollerVisibility visibility) {
  verticalVisibility_ = visibility;
  RefreshScrollers();
}

void ScrollView::SetHorizontalScrollerVisibility(ScrollerVisibility visibility) {
  horizontalVisibility_ = visibility;
  RefreshScrollers();
}

Vector2 ScrollView::ScrollRange() const {
  const Rect& content = content_->Layout();
  const Rect& viewport = viewport_->Layout();
  return {ScrollsHorizontally() ? Range(content.width, viewport.width) : 0.0f,
          ScrollsVertically() ? Range(content.height, viewport.height) : 0.0f};
}

// Limits each axis to its range, with NaN and infinity going to 0: at a range of 300, a request
// for 350 gives 300. The move and the scroller update run even when the offset stays the same,
// since the layout or the range may have changed.
void ScrollView::SetScrollOffset(Vector2 offset) {
  Vector2 range = ScrollRange();
  auto clamp = [](float v, float max) { return std::isfinite(v) ? std::clamp(v, 0.0f, max) : 0.0f; };
  Vector2 next(clamp(offset.x, range.x), clamp(offset.y, range.y));
  bool changed = next.x != offset_.x || next.y != offset_.y;
  offset_ = next;
  ApplyOffset();
  // Both calls on a scroller can raise ValueChanged: shrinking a range from 300 to 100 pulls a
  // value of 250 down to 100 inside SetRange. Without the flag, that would call SetScrollOffset
  // again before both scrollers are updated. The ranges go first because SetValue clamps to the
  // range in force.
  syncing_ = true;
  vertical_->SetRange(0.0f, range.y);
  horizontal_->SetRange(0.0f, range.x);
  vertical_->SetValue(offset_.y);
  horizontal_->SetValue(offset_.x);
  syncing_ = false;
  if (changed) MarkDirtyRepaint();
}

void ScrollView::ApplyOffset() {
  Rect layout = content_->Layout();
  // A NaN width means that the content has no layout yet, so there is nothing to move.
  if (std::isnan(layout.width)) return;
  // The content sits at the viewport's padding origin, moved by the offset.
  const ComputedStyle& viewportStyle = viewport_->GetComputedStyle();
  float originX = viewportStyle.borderLeftWidth + (viewportStyle.paddingLeft.IsPixels() ? viewportStyle.paddingLeft.value : 0.0f);
  float originY = viewportStyle.borderTopWidth + (viewportStyle.paddingTop.IsPixels() ? viewportStyle.paddingTop.value : 0.0f);
  const ComputedStyle& contentStyle = content_->GetComputedStyle();
  if (contentStyle.marginLeft.IsPixels()) originX += contentStyle.marginLeft.value;
  if (contentStyle.marginTop.IsPixels()) originY += contentStyle.marginTop.value;
  // Worked out from the origin and not from the present position, so repeated calls do not add up:
  // origin 10 with offset 30 puts the content at -20 each time.
  content_->SetLayout(Rect(originX - offset_.x, originY - offset_.y, layout.width, layout.height));
}

void ScrollView::RefreshScrollers() {
  Vector2 range = ScrollRange();
  // An axis the mode does not scroll shows no scroller, even with AlwaysVisible. Auto shows one
  // just while there is something to scroll.
  auto show = [](ScrollerVisibility visibility, bool scrolls, float axisRange) {
    if (!scrolls || visibility == ScrollerVisibility::Hidden) return false;
    return visibility == ScrollerVisibility::AlwaysVisible || axisRange > 0;
  };
  auto apply = [](Scroller& scroller, bool visible) {
    DisplayStyle wanted = visible ? DisplayStyle::Flex : DisplayStyle::None;
    const auto& current = scroller.InlineStyleValues().display;
    // The style is written only when the wanted value differs, as this runs after each applied
    // layout.
    if (!current.IsSet() || current.value() != wanted) scroller.Style().display = wanted;
  };
  apply(*vertical_, show(verticalVisibility_, ScrollsVertically(), range.y));
  apply(*horizontal_, show(horizontalVisibility_, ScrollsHorizontally(), range.x));
}

void ScrollView::OnLayoutApplied() {
  SetScrollOffset(offset_);
  RefreshScrollers();
}

void ScrollView::ScrollTo(const VisualElement& element) {
  if (!content_->Contains(&element) || &element == content_.get()) return;
  Rect target = element.WorldBound();
  Rect content = content_->WorldBound();
  Rect viewport = viewport_->WorldBound();
  if (!std::isfinite(target.x) || !std::isfinite(content.x) || !std::isfinite(viewport.width)) return;
  // Subtracting the content's own world position cancels the current scroll, leaving coordinates
  // that compare directly with the offset. With offset 0 and a viewport 200 high, an element at
  // 400 with height 50 ends at 450, so the offset becomes 450 - 200 = 250. An element already in
  // view changes nothing.
  float top = target.y - content.y, left = target.x - content.x;
  Vector2 offset = offset_;
  if (ScrollsVertically()) {
    if (top < offset.y) offset.y = top;
    else if (top + target.height > offset.y + viewport.height) offset.y = top + target.height - viewport.height;
  }
  if (ScrollsHorizontally()) {
    if (left < offset.x) offset.x = left;
    else if (left + target.width > offset.x + viewport.width) offset.x = left + target.width - viewport.width;
  }
  SetScrollOffset(offset);
}

void ScrollView::HandleEventBubbleUp(EventBase& event) {
  if (event.TypeId() != EventTypeOf<WheelEvent>()) return;
  auto& wheel = static_cast<WheelEvent&>(event);
  Vector2 before = offset_;
  Vector2 delta = wheel.Delta() * wheelStep_;
  Vector2 range = ScrollRange();
  if (ScrollsVertically() && range.y > 0) {
    // In Vertical mode the horizontal part of the delta has no effect, since that axis has range
    // 0.
    SetScrollOffset({offset_.x + delta.x, offset_.y + delta.y});
  } else if (ScrollsHorizontally()) {
    // A plain wheel scrolls sideways when there is nothing to scroll down.
    SetScrollOffset({offset_.x + (delta.x != 0 ? delta.x : delta.y), offset_.y});
  }
  // The event is consumed only if the offset moved. At the end of the range it keeps bubbling, so
  // an enclosing scroll view can take over.
  if (offset_.x != before.x || offset_.y != before.y) event.StopPropagation();
}

bool ScrollView::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "mode") {
    std::string v = text::ToLower(text::Trim(value));
    if (v == "horizontal") SetMode(ScrollViewMode::Horizontal);
    else if (v == "verticalandhorizontal" || v == "vertical-and-horizontal") SetMode(ScrollViewMode::VerticalAndHorizontal);
    else SetMode(ScrollViewMode::Vertical);
  } else if (name == "vertical-scroller-visibility") {
    SetVerticalScrollerVisibility(ParseVisibility(value));
  } else if (name == "horizontal-scroller-visibility") {
    SetHorizontalScrollerVisibility(ParseVisibility(value));
  } else if (name == "mouse-wheel-scroll-size") {
    // The current step is the fallback for a value that does not parse as a number.
    SetMouseWheelScrollSize(attributes::FloatOr(value, wheelStep_));
  } else {
    return VisualElement::SetAttribute(name, value);
  }
  return true;
}

}  // namespace engine::ui
