/*
 * Stateless vector and rotation helpers that catch degenerate input before it can turn into NaN in
 * a camera pose.
 */
#include "viewer/camera/CameraMath.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace velmora::CameraMath {

// The exponential makes the easing independent of the frame rate: two frames of 1/120 s leave the
// same remainder as one of 1/60 s.
float EasingFactor(float deltaTime) { return engine::Mathf::Clamp01(1.0f - std::exp(-7.0f * deltaTime)); }

float CleanOffset(float value) { return std::isfinite(value) ? std::fmax(0.0f, value) : 0.0f; }

engine::Quaternion Upright(engine::Quaternion rotation, engine::Vector3 up) {
  engine::Vector3 forward = rotation * engine::Vector3::Forward();
  if (forward.SqrMagnitude() <= 1e-6f) return rotation;
  engine::Vector3 u = up.SqrMagnitude() <= 1e-6f ? engine::Vector3::Up() : up.Normalized();
  engine::Vector3 f = forward.Normalized();
  // Within about 2.6 degrees of the up axis, forward and up no longer define a stable sideways
  // direction.
  if (std::fabs(engine::Vector3::Dot(u, f)) > 0.999f) return rotation;
  return engine::Quaternion::LookRotation(f, u);
}

engine::Vector3 Slerp(engine::Vector3 from, engine::Vector3 to, float t) {
  t = engine::Mathf::Clamp01(t);
  float fromLength = from.Magnitude();
  float toLength = to.Magnitude();
  if (fromLength < 1e-6f || toLength < 1e-6f) return engine::Vector3::LerpUnclamped(from, to, t);
  engine::Vector3 a = from / fromLength;
  engine::Vector3 b = to / toLength;
  // Rounding can push the dot product just past 1, where acos gives NaN.
  float dot = engine::Mathf::Clamp(engine::Vector3::Dot(a, b), -1.0f, 1.0f);
  float length = fromLength + (toLength - fromLength) * t;
  // Below about 1.8 degrees the cross product is too short for a reliable axis; a renormalised
  // straight blend is close enough.
  if (dot > 0.9995f) return engine::Vector3::LerpUnclamped(a, b, t).Normalized() * length;
  engine::Vector3 axis;
  if (dot < -0.9995f) {
    // Opposite directions: turn about any axis at right angles to them.
    axis = engine::Vector3::Cross(a, std::fabs(a.y) < 0.99f ? engine::Vector3::Up() : engine::Vector3::Right());
  } else {
    axis = engine::Vector3::Cross(a, b);
  }
  float angle = std::acos(dot) * engine::Mathf::Rad2Deg * t;
  return (engine::Quaternion::AngleAxis(angle, axis.Normalized()) * a) * length;
}

}  // namespace velmora::CameraMath
