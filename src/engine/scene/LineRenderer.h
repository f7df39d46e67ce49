#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Renderer.h"

namespace engine {

// Draws a polyline through its positions: in world space (the default) or
// in its object's space, with a width and a colour blended from the start
// to the end of the line.
class LineRenderer final : public Renderer {
 public:
  int PositionCount() const { return static_cast<int>(positions_.size()); }
  // Grows with points at the origin or drops points from the end.
  void SetPositionCount(int count);
  const std::vector<Vector3>& GetPositions() const { return positions_; }
  void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
  // Out-of-range indices are ignored (and read as the origin).
  Vector3 GetPosition(int index) const;
  void SetPosition(int index, Vector3 position);

  bool UseWorldSpace() const { return useWorldSpace_; }
  void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  float StartWidth() const { return startWidth_; }
  void SetStartWidth(float width) { startWidth_ = width; }
  float EndWidth() const { return endWidth_; }
  void SetEndWidth(float width) { endWidth_ = width; }
  float WidthMultiplier() const { return widthMultiplier_; }
  void SetWidthMultiplier(float multiplier) { widthMultiplier_ = multiplier; }
  Color StartColor() const { return startColor_; }
  void SetStartColor(Color color) { startColor_ = color; }
  Color EndColor() const { return endColor_; }
  void SetEndColor(Color color) { endColor_ = color; }
  int NumCapVertices() const { return capVertices_; }
  void SetNumCapVertices(int count) { capVertices_ = count < 0 ? 0 : count; }
  int NumCornerVertices() const { return cornerVertices_; }
  void SetNumCornerVertices(int count) { cornerVertices_ = count < 0 ? 0 : count; }

  Bounds GetBounds() const override;
  std::shared_ptr<Component> Clone() const override;

 private:
  std::vector<Vector3> positions_;
  bool useWorldSpace_ = true;
  bool loop_ = false;
  float startWidth_ = 1.0f;
  float endWidth_ = 1.0f;
  float widthMultiplier_ = 1.0f;
  Color startColor_ = Color::White();
  Color endColor_ = Color::White();
  int capVertices_ = 0;
  int cornerVertices_ = 0;
};

}  // namespace engine
