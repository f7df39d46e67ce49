#pragma once

#include <memory>

#include "engine/ui/Scroller.h"
#include "engine/ui/VisualElement.h"

namespace engine::ui {

enum class ScrollViewMode { Vertical, Horizontal, VerticalAndHorizontal };
enum class ScrollerVisibility { Auto, AlwaysVisible, Hidden };

// A viewport that clips its content and moves it by the scroll offset.
// Children added to the scroll view go into its content container (inside
// the viewport); the content keeps its own size along the scrolling axes and
// the offset is limited to content size minus viewport size. The wheel
// scrolls (18 units a step); the scrollers' ValueChanged follows every
// change of the offset.
class ScrollView : public VisualElement {
 public:
  explicit ScrollView(ScrollViewMode mode = ScrollViewMode::Vertical);
  std::string_view TypeName() const override { return "ScrollView"; }

  VisualElement* ContentContainer() override { return content_.get(); }
  VisualElement& ContentViewport() const { return *viewport_; }
  VisualElement& ContentContainerElement() const { return *content_; }
  Scroller& VerticalScroller() const { return *vertical_; }
  Scroller& HorizontalScroller() const { return *horizontal_; }

  ScrollViewMode Mode() const { return mode_; }
  void SetMode(ScrollViewMode mode);
  ScrollerVisibility VerticalScrollerVisibility() const { return verticalVisibility_; }
  void SetVerticalScrollerVisibility(ScrollerVisibility visibility);
  ScrollerVisibility HorizontalScrollerVisibility() const { return horizontalVisibility_; }
  void SetHorizontalScrollerVisibility(ScrollerVisibility visibility);
  float MouseWheelScrollSize() const { return wheelStep_; }
  void SetMouseWheelScrollSize(float size) { wheelStep_ = size; }

  Vector2 ScrollOffset() const { return offset_; }
  // Sets the offset, limited to the scroll range (0 before the first layout).
  void SetScrollOffset(Vector2 offset);
  // The largest offset per axis (content size minus viewport size, at least 0).
  Vector2 ScrollRange() const;
  // Scrolls the least so that the element (inside the content) is in view.
  void ScrollTo(const VisualElement& element);

  void OnLayoutApplied() override;
  bool SetAttribute(std::string_view name, std::string_view value) override;

 protected:
  void HandleEventBubbleUp(EventBase& event) override;

 private:
  void ApplyOffset();
  void RefreshScrollers();
  bool ScrollsVertically() const { return mode_ != ScrollViewMode::Horizontal; }
  bool ScrollsHorizontally() const { return mode_ != ScrollViewMode::Vertical; }

  std::shared_ptr<VisualElement> viewport_;
  std::shared_ptr<VisualElement> content_;
  std::shared_ptr<Scroller> vertical_;
  std::shared_ptr<Scroller> horizontal_;
  ScrollViewMode mode_;
  ScrollerVisibility verticalVisibility_ = ScrollerVisibility::Auto;
  ScrollerVisibility horizontalVisibility_ = ScrollerVisibility::Auto;
  Vector2 offset_{0, 0};
  float wheelStep_ = 18.0f;
  bool syncing_ = false;
};

}  // namespace engine::ui
