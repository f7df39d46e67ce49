#pragma once

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/MonoBehaviour.h"

namespace engine::canvas {

// Something a canvas draws: a colour, whether pointers hit it, and a
// revision that changes whenever the look changed (for a renderer).
class Graphic : public MonoBehaviour {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color color);
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }
  std::uint64_t Revision() const { return revision_; }
  void SetAllDirty() { ++revision_; }

 private:
  Color color_ = Color::White();
  bool raycastTarget_ = true;
  std::uint64_t revision_ = 0;
};

}  // namespace engine::canvas
