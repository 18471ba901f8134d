// SPDX-License-Identifier: MIT
#pragma once
// Four-component vector (homogeneous points, shader parameters). Equality is exact.

#include <string>

#include "engine/math/Vector3.h"

namespace td {

// Stores four floats and does plain component-wise maths on them, taking arguments by value and
// returning new vectors. The compound assignments go through the binary operators, so `a += b`
// rounds exactly as `a + b` does. In the arithmetic here w counts as an ordinary fourth component,
// with no perspective divide, so a homogeneous point has to be divided by its w before ToVector3
// gives its position.
struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;

  constexpr Vector4() = default;
  constexpr Vector4(float x, float y, float z = 0, float w = 0) : x(x), y(y), z(z), w(w) {}
  // Explicit, so a Vector3 cannot slip into a Vector4 expression with w = 0 unnoticed.
  constexpr explicit Vector4(Vector3 v, float w = 0) : x(v.x), y(v.y), z(v.z), w(w) {}

  static constexpr Vector4 Zero() { return {0, 0, 0, 0}; }
  static constexpr Vector4 One() { return {1, 1, 1, 1}; }

  // Index 0..3 is x, y, z, w; any other index throws std::out_of_range.
  float& operator[](int index);
  float operator[](int index) const;

  float Magnitude() const;
  // w takes part: the point (3, 4, 0, 1) gives 26, not 25.
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  // Unit vector in the same direction; vectors shorter than 1e-5 give zero.
  Vector4 Normalized() const;
  void Normalize() { *this = Normalized(); }
  // "(x, y, z, w)" with one decimal, locale-independent.
  std::string ToString() const;

  static constexpr float Dot(Vector4 a, Vector4 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static float Distance(Vector4 a, Vector4 b);
  static Vector4 Lerp(Vector4 a, Vector4 b, float t);  // t clamped to [0, 1]
  // t outside [0, 1] extrapolates: from 2 to 6 at t = 1.5 gives 8. Because b - a is rounded, t = 1
  // can miss b by a last digit, which matters to the exact operator==.
  static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
            a.w + (b.w - a.w) * t};
  }
  static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta);
  static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  static Vector4 Project(Vector4 vector, Vector4 onNormal);
  static Vector4 Min(Vector4 a, Vector4 b);
  static Vector4 Max(Vector4 a, Vector4 b);
};

constexpr Vector4 operator+(Vector4 a, Vector4 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(Vector4 a, Vector4 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
constexpr Vector4 operator*(Vector4 a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
constexpr Vector4 operator*(float d, Vector4 a) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
constexpr Vector4 operator/(Vector4 a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
constexpr Vector4& operator+=(Vector4& a, Vector4 b) { return a = a + b; }
constexpr Vector4& operator-=(Vector4& a, Vector4 b) { return a = a - b; }
constexpr Vector4& operator*=(Vector4& a, float d) { return a = a * d; }
constexpr Vector4& operator/=(Vector4& a, float d) { return a = a / d; }
// A NaN component makes a vector unequal even to itself, while 0 and -0 compare equal.
constexpr bool operator==(Vector4 a, Vector4 b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }

bool Approximately(Vector4 a, Vector4 b, float eps = 1e-5f);

// Drops w as it is: (2, 4, 6, 2) becomes (2, 4, 6), not (1, 2, 3).
constexpr Vector3 ToVector3(Vector4 v) { return {v.x, v.y, v.z}; }
constexpr Vector4 ToVector4(Vector3 v, float w = 0) { return {v.x, v.y, v.z, w}; }

}  // namespace td
