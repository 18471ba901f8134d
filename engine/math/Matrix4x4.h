// SPDX-License-Identifier: MIT
#pragma once
// 4x4 float matrix, column-major: element (row, col) is m[col * 4 + row]. Points are
// column vectors, so (a * b) applies b first.

#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace td {

struct Matrix4x4 {
  float m[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

  static Matrix4x4 Zero() { return {}; }
  static Matrix4x4 Identity();
  // Translation * rotation * scale: scales first, then rotates, then moves.
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  static Matrix4x4 Translate(Vector3 position);
  static Matrix4x4 Rotate(Quaternion rotation);
  static Matrix4x4 Scale(Vector3 scale);
  // Projection with the usual clip convention: camera space looks down -z, z = -near maps
  // to -1 and z = -far to +1. fov is the vertical field of view in degrees.
  static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
  // Orthographic projection with the same clip convention as Perspective.
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // Inverts a general matrix. False (and out untouched) when it is singular.
  static bool TryInverse(const Matrix4x4& matrix, Matrix4x4& out);

  float& operator()(int row, int col) { return m[col * 4 + row]; }
  float operator()(int row, int col) const { return m[col * 4 + row]; }
  // Elements by flat column-major index 0..15; any other index throws std::out_of_range.
  float& operator[](int index);
  float operator[](int index) const;

  Vector4 GetColumn(int index) const;
  Vector4 GetRow(int index) const;
  void SetColumn(int index, Vector4 column);
  void SetRow(int index, Vector4 row);
  Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

  // General inverse; a singular matrix gives the zero matrix.
  Matrix4x4 Inverse() const;
  Matrix4x4 Transpose() const;
  float Determinant() const;
  bool IsIdentity() const;

  // Full projective transform (divides by w; w == 0 leaves the result undivided).
  Vector3 MultiplyPoint(Vector3 point) const;
  // Affine transform (ignores the bottom row): faster, for TRS matrices.
  Vector3 MultiplyPoint3x4(Vector3 point) const;
  // Direction transform: no translation.
  Vector3 MultiplyVector(Vector3 vector) const;

  std::string ToString() const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, Vector4 v);
bool operator==(const Matrix4x4& a, const Matrix4x4& b);  // exact
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }
bool Approximately(const Matrix4x4& a, const Matrix4x4& b, float eps = 1e-5f);

}  // namespace td
