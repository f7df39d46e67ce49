/*
 * Builds and applies 4x4 transforms for column vectors, with translation in the last column, so in
 * a product the right-hand matrix acts first. Products, inverses and transposes go through glm;
 * the builders fill cells by (row, column). Apart from Perspective, they rely on a new Matrix4x4
 * being the identity.
 */
#include "engine/core/Matrix4x4.h"

#include <cmath>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

namespace engine {

namespace {

// The floats pass across in order, without transposing, so m must be stored column by column as
// glm stores its matrices.
glm::mat4 ToGlm(const Matrix4x4& a) { return glm::make_mat4(a.m.data()); }

Matrix4x4 FromGlm(const glm::mat4& g) {
  Matrix4x4 r;
  std::memcpy(r.m.data(), glm::value_ptr(g), sizeof(float) * 16);
  return r;
}

}  // namespace

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
  Matrix4x4 r;
  r(0, 3) = t.x;
  r(1, 3) = t.y;
  r(2, 3) = t.z;
  return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  // The formulas below hold only for a unit quaternion; another length would distort the result.
  q = Quaternion::Normalize(q);
  Matrix4x4 r;
  r(0, 0) = 1 - 2 * (q.y * q.y + q.z * q.z);
  r(0, 1) = 2 * (q.x * q.y - q.w * q.z);
  r(0, 2) = 2 * (q.x * q.z + q.w * q.y);
  r(1, 0) = 2 * (q.x * q.y + q.w * q.z);
  r(1, 1) = 1 - 2 * (q.x * q.x + q.z * q.z);
  r(1, 2) = 2 * (q.y * q.z - q.w * q.x);
  r(2, 0) = 2 * (q.x * q.z - q.w * q.y);
  r(2, 1) = 2 * (q.y * q.z + q.w * q.x);
  r(2, 2) = 1 - 2 * (q.x * q.x + q.y * q.y);
  return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
  Matrix4x4 r;
  r(0, 0) = s.x;
  r(1, 1) = s.y;
  r(2, 2) = s.z;
  return r;
}

// Gives Translate * Rotate * Scale without the two products. Scaling each column of the rotation
// applies the scale first, along the object's own axes.
Matrix4x4 Matrix4x4::TRS(Vector3 translation, Quaternion rotation, Vector3 scale) {
  Matrix4x4 r = Rotate(rotation);
  for (int row = 0; row < 3; ++row) {
    r(row, 0) *= scale.x;
    r(row, 1) *= scale.y;
    r(row, 2) *= scale.z;
  }
  r(0, 3) = translation.x;
  r(1, 3) = translation.y;
  r(2, 3) = translation.z;
  return r;
}

Matrix4x4 Matrix4x4::Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane) {
  // Starts from zero because the bottom-right cell must be 0: w then becomes -z, which drives the
  // perspective divide. With planes at 1 and 3, z = -1 maps to -1 and z = -3 to 1.
  Matrix4x4 r = Zero();
  float f = 1.0f / std::tan(fieldOfViewDegrees * Mathf::Deg2Rad * 0.5f);
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  r(2, 2) = -(farPlane + nearPlane) / (farPlane - nearPlane);
  r(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
  r(3, 2) = -1.0f;
  return r;
}

// The bottom row stays 0, 0, 0, 1, so w is unchanged. Each pair of bounds must differ, as their
// difference is a divisor.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
  Matrix4x4 r;
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = -2.0f / (farPlane - nearPlane);
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const { return FromGlm(ToGlm(*this) * ToGlm(o)); }

Vector4 Matrix4x4::operator*(Vector4 v) const {
  Vector4 r;
  for (int row = 0; row < 4; ++row) {
    r[row] = (*this)(row, 0) * v.x + (*this)(row, 1) * v.y + (*this)(row, 2) * v.z + (*this)(row, 3) * v.w;
  }
  return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector4 r = *this * Vector4(p, 1.0f);
  // A w of 0 yields the zero vector rather than infinities.
  float w = r.w != 0.0f ? 1.0f / r.w : 0.0f;
  return {r.x * w, r.y * w, r.z * w};
}

// Skips the divide by w, so it matches MultiplyPoint only when the bottom row is 0, 0, 0, 1.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  Vector4 r = *this * Vector4(p, 1.0f);
  return {r.x, r.y, r.z};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  // A w of 0 cancels the translation column, as a direction needs.
  Vector4 r = *this * Vector4(v, 0.0f);
  return {r.x, r.y, r.z};
}

// Needs a non-zero determinant; a scale of 0 on one axis has no inverse.
Matrix4x4 Matrix4x4::Inverse() const { return FromGlm(glm::inverse(ToGlm(*this))); }

Matrix4x4 Matrix4x4::Transpose() const { return FromGlm(glm::transpose(ToGlm(*this))); }

}  // namespace engine
