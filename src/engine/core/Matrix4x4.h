#pragma once

#include <array>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector4.h"

namespace engine {

// A 4x4 matrix, column-major like the engine's (m[column * 4 + row]);
// (*this)(row, column) reads an element.
struct Matrix4x4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Matrix4x4 Identity() { return {}; }
  static Matrix4x4 Zero() {
    Matrix4x4 z;
    z.m.fill(0.0f);
    return z;
  }
  static Matrix4x4 Translate(Vector3 t);
  static Matrix4x4 Rotate(Quaternion q);
  static Matrix4x4 Scale(Vector3 s);
  // Translation * rotation * scale.
  static Matrix4x4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);
  // An OpenGL-style projection (camera space looks down -Z, depth -1..1).
  static Matrix4x4 Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);

  float operator()(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }
  float& operator()(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }

  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector4 operator*(Vector4 v) const;
  // A point with the perspective divide.
  Vector3 MultiplyPoint(Vector3 p) const;
  // A point, ignoring the projective row (affine matrices).
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  // A direction (no translation).
  Vector3 MultiplyVector(Vector3 v) const;
  Matrix4x4 Inverse() const;
  Matrix4x4 Transpose() const;
  Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
};

}  // namespace engine
