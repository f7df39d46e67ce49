/*
 * Moves a point towards a target step by step, with the caller keeping currentVelocity between
 * calls.
 */
#include "engine/core/Vector3.h"

namespace engine {

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  // The floor keeps the division below finite when smoothTime is zero or negative.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vector3 change = current - target;
  Vector3 originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  change = ClampMagnitude(change, maxChange);
  target = current - change;
  Vector3 temp = (currentVelocity + change * omega) * deltaTime;
  currentVelocity = (currentVelocity - temp * omega) * exp;
  Vector3 output = target + (change + temp) * exp;
  // Do not overshoot.
  if (Dot(originalTo - current, output - originalTo) > 0.0f) {
    output = originalTo;
    // output was just set to originalTo, so the velocity becomes zero; the test avoids 0 / 0.
    currentVelocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : Zero();
  }
  return output;
}

}  // namespace engine
