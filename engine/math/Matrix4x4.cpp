// SPDX-License-Identifier: MIT
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <stdexcept>

#include "engine/math/FixedText.h"
#include "engine/math/Mathf.h"

namespace td {

// Builds transforms and projections, inverts them and applies them to points, directions and other
// matrices. All of it relies on column-major storage with column vectors: translation sits in
// m[12] to m[14], and the bottom row of an affine matrix is 0, 0, 0, 1. Inversion and the
// determinant share Adjugate, which works in double before results are narrowed to float. Builders
// don't validate their arguments; the indexed accessors do and throw.
Matrix4x4 Matrix4x4::Identity() {
  Matrix4x4 r;
  r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
  return r;
}

// Expects a unit quaternion, since q isn't normalised here. A quarter turn about z has z = w =
// 0.7071, which gives r(0, 0) = 0, r(1, 0) = 1 and r(0, 1) = -1, so the x axis turns onto y.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  float x = q.x, y = q.y, z = q.z, w = q.w;
  Matrix4x4 r = Identity();
  r(0, 0) = 1 - 2 * (y * y + z * z);
  r(0, 1) = 2 * (x * y - z * w);
  r(0, 2) = 2 * (x * z + y * w);
  r(1, 0) = 2 * (x * y + z * w);
  r(1, 1) = 1 - 2 * (x * x + z * z);
  r(1, 2) = 2 * (y * z - x * w);
  r(2, 0) = 2 * (x * z - y * w);
  r(2, 1) = 2 * (y * z + x * w);
  r(2, 2) = 1 - 2 * (x * x + y * y);
  return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 p) {
  Matrix4x4 r = Identity();
  r.m[12] = p.x;
  r.m[13] = p.y;
  r.m[14] = p.z;
  return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
  Matrix4x4 r;
  r.m[0] = s.x;
  r.m[5] = s.y;
  r.m[10] = s.z;
  // The matrix starts as all zeros, so this corner must be set for points to keep w = 1.
  r.m[15] = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  Matrix4x4 r = Rotate(rotation);
  for (int row = 0; row < 3; ++row) {
    // Scaling the columns of the rotation equals multiplying by a scale matrix on the right,
    // without the cost of a full product. Scaling rows instead would apply the scale after the
    // rotation.
    r(row, 0) *= scale.x;
    r(row, 1) *= scale.y;
    r(row, 2) *= scale.z;
  }
  r.m[12] = position.x;
  r.m[13] = position.y;
  r.m[14] = position.z;
  return r;
}

// aspect is width over height and must not be zero, and zNear must differ from zFar, or the
// divisions below fail.
Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
  // Cotangent of half the vertical angle: a fov of 90 gives f = 1.
  float f = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
  float depth = zNear - zFar;
  Matrix4x4 r;
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  // With near 1 and far 3, depth is -2, so these two terms are -2 and -3. At z = -1 that gives 2 -
  // 3 = -1 over w = 1; at z = -3 it gives 3 over w = 3, which is +1.
  r(2, 2) = (zFar + zNear) / depth;
  r(2, 3) = 2.0f * zFar * zNear / depth;
  // Makes w equal to -z, so the later divide shrinks distant points. The corner (3, 3) stays 0 for
  // the same reason.
  r(3, 2) = -1.0f;
  return r;
}

// Each pair of opposite bounds must differ, because their difference is a divisor. The bottom row
// stays that of the identity, so w is unchanged and size doesn't depend on depth.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
  Matrix4x4 r = Identity();
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = -2.0f / (zFar - zNear);
  // The offset centres the range: left 0 and right 10 give scale 0.2 and offset -1, so x = 0 maps
  // to -1 and x = 10 to +1.
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return r;
}

float& Matrix4x4::operator[](int index) {
  // operator() has no such check, so a bad row or column there reads or writes out of bounds.
  if (index < 0 || index >= 16) throw std::out_of_range("invalid Matrix4x4 index");
  return m[index];
}
float Matrix4x4::operator[](int index) const { return const_cast<Matrix4x4&>(*this)[index]; }

Vector4 Matrix4x4::GetColumn(int i) const {
  if (i < 0 || i >= 4) throw std::out_of_range("invalid Matrix4x4 column");
  // A column is four consecutive floats; column 3 holds the translation.
  return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2], m[i * 4 + 3]};
}
Vector4 Matrix4x4::GetRow(int i) const {
  if (i < 0 || i >= 4) throw std::out_of_range("invalid Matrix4x4 row");
  // A row's elements lie four apart, one in each column.
  return {m[i], m[4 + i], m[8 + i], m[12 + i]};
}
void Matrix4x4::SetColumn(int i, Vector4 c) {
  // The check comes before any write, so a throw leaves the matrix unchanged.
  if (i < 0 || i >= 4) throw std::out_of_range("invalid Matrix4x4 column");
  m[i * 4] = c.x;
  m[i * 4 + 1] = c.y;
  m[i * 4 + 2] = c.z;
  m[i * 4 + 3] = c.w;
}
void Matrix4x4::SetRow(int i, Vector4 r) {
  if (i < 0 || i >= 4) throw std::out_of_range("invalid Matrix4x4 row");
  m[i] = r.x;
  m[4 + i] = r.y;
  m[8 + i] = r.z;
  m[12 + i] = r.w;
}

namespace {
// Adjugate (transposed cofactors) of a column-major matrix, in double: float
// cancellation hurts badly for the near-singular matrices a degenerate scale produces.
// Returns the determinant.
double Adjugate(const float* m, double* inv) {
  // Widen first, so that the products and differences below are themselves computed in double.
  double a[16];
  for (int i = 0; i < 16; ++i) a[i] = m[i];
  // Each entry is a signed 3x3 determinant of six products, taken from the matrix without one row
  // and one column. For diagonal (2, 3, 4, 1), inv[0] is 3 * 4 * 1 = 12.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expansion along the first column, a[0] to a[3], reusing the cofactors just computed. For the
  // diagonal above it gives 2 * 12 = 24, and 12 / 24 = 0.5 is the inverse of 2.
  double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  return det;
}
}  // namespace

bool Matrix4x4::TryInverse(const Matrix4x4& matrix, Matrix4x4& out) {
  double inv[16];
  double det = Adjugate(matrix.m, inv);
  // Only an exact zero or a non-finite determinant is rejected. There is no tolerance, so a nearly
  // singular matrix still inverts, possibly with huge entries.
  if (det == 0.0 || !std::isfinite(det)) return false;
  // Filled separately so that a failure partway through the loop can't leave out half written.
  Matrix4x4 r;
  for (int i = 0; i < 16; ++i) {
    double v = inv[i] / det;
    // A very small determinant can overflow the quotient even though the determinant itself is
    // finite.
    if (!std::isfinite(v)) return false;
    r.m[i] = static_cast<float>(v);
  }
  out = r;
  return true;
}

Matrix4x4 Matrix4x4::Inverse() const {
  Matrix4x4 r;
  // Zero is also what a caller sees on failure; use TryInverse where the two outcomes must be told
  // apart.
  if (!TryInverse(*this, r)) return Zero();
  return r;
}

Matrix4x4 Matrix4x4::Transpose() const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
  return r;
}

float Matrix4x4::Determinant() const {
  double inv[16];
  // Computes the full adjugate and discards it, so when the inverse is needed too, calling both
  // repeats the work.
  return static_cast<float>(Adjugate(m, inv));
}

// Exact comparison: a matrix multiplied by its computed inverse may fail this through rounding,
// where Approximately would accept it.
bool Matrix4x4::IsIdentity() const { return *this == Identity(); }

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
  float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
  float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
  float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
  // For a perspective matrix w is 0 for points in the camera plane; skipping the divide avoids
  // infinities there.
  if (w == 0.0f) return {x, y, z};
  return {x / w, y / w, z / w};
}

// Agrees with MultiplyPoint only while the bottom row is 0, 0, 0, 1, so don't use it with a
// perspective matrix.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
          m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Scale and rotation still apply, so the length may change. Surface normals under uneven scale
// need the inverse transpose instead.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

std::string Matrix4x4::ToString() const {
  std::string out;
  // Prints by rows, although storage runs by columns, so the text reads like the written matrix.
  // Every row ends in a newline, the last one included.
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      if (col) out += '\t';
      out += math_detail::FixedText((*this)(row, col), 5);
    }
    out += '\n';
  }
  return out;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  // The product goes into a separate matrix, so assigning it back to a or b is fine.
  Matrix4x4 r;
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) {
      float s = 0.0f;
      // Row of a times column of b. Translating by 1 times scaling by 2 takes x = 3 to 7, because
      // the scale on the right acts first.
      for (int k = 0; k < 4; ++k) s += a(row, k) * b(k, col);
      r(row, col) = s;
    }
  return r;
}

// Doesn't divide by w. A vector with w = 1 picks up the translation, and one with w = 0 ignores
// it.
Vector4 operator*(const Matrix4x4& a, Vector4 v) {
  return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
          a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
          a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
          a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

// A matrix holding a NaN isn't equal even to itself, while 0 and -0 compare equal.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int i = 0; i < 16; ++i)
    if (a.m[i] != b.m[i]) return false;
  return true;
}

// eps is absolute, not relative: near 1000 neighbouring floats are about 0.00006 apart, more than
// the default eps, so large translations need a wider one. The negated test makes a NaN element
// fail.
bool Approximately(const Matrix4x4& a, const Matrix4x4& b, float eps) {
  for (int i = 0; i < 16; ++i)
    if (!(std::fabs(a.m[i] - b.m[i]) <= eps)) return false;
  return true;
}

}  // namespace td
