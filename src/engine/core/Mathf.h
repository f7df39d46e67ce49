/*
 * Collects stateless float helpers, with larger ones built from smaller: the angle functions wrap
 * through Repeat, which like the interpolators relies on Clamp. Angles are in degrees.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// Float math with the engine's meanings (clamped lerps, approximate equality,
// angle helpers, round half to even).
struct Mathf {
  static constexpr float PI = 3.14159265358979f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  // The smallest positive denormal, not the gap between 1 and the next float.
  static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // NaN fails both comparisons and is returned unchanged.
  static float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
  static int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
  static float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Equal ends return 0 instead of dividing by zero. Reversed ends work: from 10 to 0, the value
  // 2.5 gives 0.75.
  static float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.0f; }
  static float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself avoids stepping past it.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
  }
  static float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
  }
  static bool Approximately(float a, float b) {
    // The tolerance scales with the larger value, about 0.001 near 1000. The Epsilon floor lets 0
    // equal 0, which the strict comparison would otherwise refuse.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
  }
  // Floor makes negatives wrap upwards: -30 with length 360 gives 330. The clamp catches rounding
  // just outside the range.
  static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
  // With length 3, an input of 5 has passed the top and is coming back, giving 1.
  static float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
  }
  // Shortest difference between two angles in degrees, in [-180, 180].
  static float DeltaAngle(float current, float target) {
    // From 350 to 10 the difference of -340 wraps to 20; from 10 to 350 it is 340, which becomes
    // -20.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
  }
  static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
  static float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Aims at current + delta to take the short way round, so the result can leave 0 to 360: from
    // 350 towards 10 by 5 gives 355, and later steps may pass 360.
    return MoveTowards(current, current + delta, maxDelta);
  }
  // Gradually changes a value towards a goal (a critically damped spring).
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                          float maxSpeed, float deltaTime);
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime) {
    // An infinite speed leaves the change unclamped.
    return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
  }
  // 1 for zero and positive values, -1 for negative ones.
  static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
  // Rounds half to even.
  static float Round(float f) { return std::nearbyint(f); }
  // 2.5 gives 2 and 3.5 gives 4 in the default rounding mode.
  static int RoundToInt(float f) { return static_cast<int>(std::nearbyint(f)); }
  static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
  static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
  // A power of two has one bit set, so 8 & 7 is 0 while 6 & 5 is 4. The sign test excludes zero.
  static bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
};

}  // namespace engine
