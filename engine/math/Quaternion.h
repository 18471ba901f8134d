// SPDX-License-Identifier: MIT
#pragma once
// Unit quaternion rotations. Angles in degrees. Left-handed, y up, z forward: a positive
// angle about an axis turns clockwise when looking along the axis (y: forward -> right).
// Euler angles apply z first, then x, then y (q = qy * qx * qz).

#include <cmath>
#include <string>

#include "engine/math/Vector3.h"

namespace td {

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

  // Rotation from Euler angles in degrees (z, then x, then y).
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 euler);
  // Euler angles of this rotation, each in [0, 360). At the x = +-90 singularity z is 0.
  Vector3 EulerAngles() const;

  // Rotation by angle degrees about axis (need not be unit); a zero axis gives identity.
  static Quaternion AngleAxis(float angle, Vector3 axis);
  // Angle in degrees [0, 360) and unit axis; the identity gives 0 about Right.
  void ToAngleAxis(float& angle, Vector3& axis) const;
  // Rotation whose forward is `forward` and whose up is as close to `up` as possible.
  // A zero forward gives identity; an up parallel to forward picks the shortest turn
  // from Forward.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
  // Shortest rotation taking direction from to direction to; zero input gives identity.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  // Inverse rotation (conjugate over squared norm); a zero quaternion gives identity.
  static Quaternion Inverse(Quaternion rotation);
  static constexpr float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Angle in degrees between the two rotations, [0, 180].
  static float Angle(Quaternion a, Quaternion b);
  // Normalised linear blend along the short way; t clamped.
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
  // Spherical blend along the short way; t clamped (Slerp) or not (SlerpUnclamped).
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // Turns from towards to by at most maxDegreesDelta (negative turns away).
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
  static Quaternion Normalize(Quaternion q);

  // Unit length copy; a (near) zero quaternion gives identity.
  Quaternion Normalized() const { return Normalize(*this); }
  void Normalize() { *this = Normalize(*this); }
  // "(x, y, z, w)" with one decimal.
  std::string ToString() const;
};

// Hamilton product: (a * b) applies b first, then a.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
      a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// Rotates point by rotation (assumed unit length).
inline Vector3 operator*(Quaternion q, Vector3 v) {
  // v + 2w (u x v) + 2 u x (u x v), u = (x, y, z).
  const Vector3 u(q.x, q.y, q.z);
  const Vector3 t = 2.0f * Vector3::Cross(u, v);
  return v + q.w * t + Vector3::Cross(u, t);
}
inline Quaternion& operator*=(Quaternion& a, Quaternion b) { return a = a * b; }
// Approximate: true when the rotations are the same to within float noise
// (dot > 1 - 1e-6). Note q and -q compare unequal although they rotate alike.
bool operator==(Quaternion a, Quaternion b);
inline bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }

inline Quaternion Quaternion::Normalize(Quaternion q) {
  const float mag = std::sqrt(Dot(q, q));
  if (!(mag >= 1e-6f) || std::isinf(mag)) return Identity();
  return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

}  // namespace td
