/*
 * Stores the scroll state that code and a renderer share: content, viewport, axis switches,
 * position and velocity. Every position setter ends in SetNormalizedPosition, so clamping and
 * notification happen in one place. Content and viewport are held by shared ownership and may be
 * null.
 */
#pragma once

#include <memory>

#include "engine/core/Vector2.h"
#include "engine/ui/canvas/ListenerEvent.h"
#include "engine/ui/canvas/RectTransform.h"

namespace engine::canvas {

// A scrolling canvas area: the content's position as normalized positions
// (0..1; vertical 1 is the top, horizontal 0 the left), changed by code or
// by a renderer's drag, with OnValueChanged after every change.
class ScrollRect : public MonoBehaviour {
 public:
  const std::shared_ptr<RectTransform>& Content() const { return content_; }
  void SetContent(std::shared_ptr<RectTransform> content) { content_ = std::move(content); }
  const std::shared_ptr<RectTransform>& Viewport() const { return viewport_; }
  void SetViewport(std::shared_ptr<RectTransform> viewport) { viewport_ = std::move(viewport); }
  bool Horizontal() const { return horizontal_; }
  // The axis switches are not consulted when a position is set, so code can still move an axis
  // that is switched off.
  void SetHorizontal(bool enabled) { horizontal_ = enabled; }
  bool Vertical() const { return vertical_; }
  void SetVertical(bool enabled) { vertical_ = enabled; }

  float VerticalNormalizedPosition() const { return position_.y; }
  // Passes the other axis through unchanged; listeners receive both axes in one value.
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition({position_.x, value}); }
  float HorizontalNormalizedPosition() const { return position_.x; }
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition({value, position_.y}); }
  Vector2 NormalizedPosition() const { return position_; }
  void SetNormalizedPosition(Vector2 position);
  Vector2 Velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {0, 0}; }

  ListenerEvent<Vector2>& OnValueChanged() { return onValueChanged_; }

 private:
  std::shared_ptr<RectTransform> content_;
  std::shared_ptr<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  // Starts at the left and the top, since vertical 1 is the top.
  Vector2 position_{0, 1};
  Vector2 velocity_{0, 0};
  ListenerEvent<Vector2> onValueChanged_;
};

}  // namespace engine::canvas
