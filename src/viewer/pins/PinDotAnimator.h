#pragma once

#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/scene/SpriteRenderer.h"

namespace velmora {

// Eases a pin's dot between states: the plus sign turns (0 to 45 degrees)
// and the dot grows (0.095 to 0.122) over 0.18 s with a cubic ease-out; the
// colour switches at once. The first state, and any state while the
// component is not active, applies at once.
class PinDotAnimator : public engine::MonoBehaviour {
 public:
  static constexpr float kDuration = 0.18f;

  void SetState(std::shared_ptr<engine::SpriteRenderer> dot, int state);

  int State() const { return state_; }
  float Angle() const { return angle_; }
  float Scale() const { return scale_; }
  bool IsAnimating() const { return running_.IsRunning(); }

 private:
  engine::Routine Animate(int state, float targetAngle, float targetScale);
  void Apply(int state, float angle, float scale);

  std::shared_ptr<engine::SpriteRenderer> dot_;
  engine::CoroutineHandle running_;
  int state_ = 0;
  float angle_ = 0.0f;
  float scale_ = 0.095f;
  bool initialised_ = false;
};

}  // namespace velmora
