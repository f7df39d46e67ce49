/*
 * Drives a dot's sprite and scale from its current angle and scale towards those PinStyle gives
 * for a state. SetState either writes the target at once or starts the Animate coroutine, and both
 * end in Apply.
 */
#include "viewer/pins/PinDotAnimator.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "viewer/pins/PinStyle.h"

namespace velmora {

void PinDotAnimator::SetState(std::shared_ptr<engine::SpriteRenderer> dot, int state) {
  dot_ = std::move(dot);
  float targetAngle = PinStyle::AngleFor(state);
  float targetScale = PinStyle::DotScaleFor(state);
  if (!initialised_) {
    initialised_ = true;
    state_ = state;
    angle_ = targetAngle;
    scale_ = targetScale;
    Apply(state, angle_, scale_);
    return;
  }
  // Two running routines would both write angle_ and scale_. The stopped one leaves its last
  // values there, and the next starts from them without a jump.
  if (running_.IsRunning()) StopCoroutine(running_);
  running_ = {};
  if (IsActiveAndEnabled()) {
    running_ = StartCoroutine(Animate(state, targetAngle, targetScale));
  } else {
    state_ = state;
    angle_ = targetAngle;
    scale_ = targetScale;
    Apply(state, angle_, scale_);
  }
}

engine::Routine PinDotAnimator::Animate(int state, float targetAngle, float targetScale) {
  state_ = state;
  float fromAngle = angle_;
  float fromScale = scale_;
  float elapsed = 0.0f;
  while (elapsed < kDuration) {
    float t = engine::Mathf::Clamp01(elapsed / kDuration);
    // Fast at first, then slowing: at half time eased is 1 - 0.125 = 0.875, so a turn from 0 to 45
    // degrees is already at about 39.4.
    float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    angle_ = engine::Mathf::LerpUnclamped(fromAngle, targetAngle, eased);
    scale_ = engine::Mathf::LerpUnclamped(fromScale, targetScale, eased);
    Apply(state, angle_, scale_);
    co_yield nullptr;
    elapsed += engine::Time::DeltaTime();
  }
  angle_ = targetAngle;
  scale_ = targetScale;
  Apply(state, angle_, scale_);
}

void PinDotAnimator::Apply(int state, float angle, float scale) {
  if (!engine::IsAlive(dot_)) return;
  dot_->SetSprite(PinStyle::SpriteFor(state, angle));
  dot_->GetTransform()->SetLocalScale(engine::Vector3::One() * scale);
}

}  // namespace velmora
