#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine::canvas {

// The rectangle of a canvas widget: its anchors in the parent rectangle, the
// offset of its pivot from them, the size added to the anchors' span and its
// position in the world (kept here: the canvas has no layout of its own).
class RectTransform : public Component {
 public:
  enum class Axis { Horizontal, Vertical };

  Vector2 AnchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vector2 position) { anchoredPosition_ = position; }
  Vector2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 size) { sizeDelta_ = size; }
  Vector2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 anchor) { anchorMin_ = anchor; }
  Vector2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 anchor) { anchorMax_ = anchor; }
  Vector2 Pivot() const { return pivot_; }
  void SetPivot(Vector2 pivot) { pivot_ = pivot; }

  // The size: the size delta plus the anchors' span of the parent's size.
  Vector2 Size() const;
  // The rectangle around the pivot, in the widget's own space.
  Rect GetRect() const;
  // Sets the size along one axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  Vector3 Position() const { return position_; }
  void SetPosition(Vector3 position) { position_ = position; }

 private:
  RectTransform* ParentRect() const;

  Vector2 anchoredPosition_{0, 0};
  Vector2 sizeDelta_{100, 100};
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector3 position_{};
};

}  // namespace engine::canvas
