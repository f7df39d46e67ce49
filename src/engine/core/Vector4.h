/*
 * Four-component float vector with componentwise arithmetic and the same approximate equality as
 * the smaller vectors.
 */
#pragma once

#include "engine/core/Vector3.h"

namespace engine {

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
  // w defaults to 0, which a 4x4 matrix treats as a direction; pass 1 for a point that translation
  // should move.
  constexpr Vector4(Vector3 v, float w = 0.0f) : x(v.x), y(v.y), z(v.z), w(w) {}
  constexpr explicit operator Vector3() const { return {x, y, z}; }

  // Unchecked: any index other than 0, 1 and 2 reaches w.
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  bool operator==(Vector4 o) const {
    // The squared distance covers all four components, so a difference in w alone makes vectors
    // unequal.
    Vector4 d = *this - o;
    return d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w < 9.99999944e-11f;
  }
  bool operator!=(Vector4 o) const { return !(*this == o); }
};

}  // namespace engine
