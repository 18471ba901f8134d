// SPDX-License-Identifier: MIT
#include "engine/math/Quaternion.h"

#include <cmath>

#include "engine/math/FixedText.h"
#include "engine/math/Mathf.h"

namespace td {

namespace {
// Builds, blends and reads back rotations as quaternions, taking angles in degrees and computing
// with half angles in radians. LookRotation goes through an orthonormal basis and falls back on
// FromToRotation, which in turn uses AngleAxis for half turns. Lerp and Slerp clamp t and hand
// over to their unclamped forms, and RotateTowards turns a step in degrees into a t for
// SlerpUnclamped. Nothing is stored between calls.
constexpr double DEG2RAD = 3.14159265358979323846 / 180.0;
constexpr double RAD2DEG = 180.0 / 3.14159265358979323846;

// Sine and cosine of a half angle; a zero angle (a wheel's picture turns about one or two
// axes only) skips the library call with the same results, signed zero included.
void HalfSinCos(double h, double& s, double& c) {
  if (h == 0) {
    s = h;
    c = 1;
    return;
  }
  s = std::sin(h);
  c = std::cos(h);
}

// Degrees wrapped into [0, 360); never returns 360 after rounding to float.
float WrapDegrees(double degrees) {
  double r = std::fmod(degrees, 360.0);
  // fmod keeps the sign of its input, so -90 arrives here as -90 and becomes 270.
  if (r < 0) r += 360.0;
  float f = static_cast<float>(r);
  // A tiny negative angle such as -1e-9 becomes 360 when narrowed to float, so it is folded to 0.
  return f >= 360.0f ? 0.0f : f;
}

// Rotation from an orthonormal basis given as the three columns of its matrix.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
  float m00 = right.x, m10 = right.y, m20 = right.z;
  float m01 = up.x, m11 = up.y, m21 = up.z;
  float m02 = forward.x, m12 = forward.y, m22 = forward.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // The four branches divide by four times a component known to be large, so s stays around 2 or
  // more and never nears zero. Identity has trace 3, giving s = 4 and w = 1; a half turn about y
  // has trace -1 and m11 = 1, giving s = 4 and y = 1.
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Quaternion::Normalize(q);
}
}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
  // Quaternions hold half angles: y = 90 gives hy = 45 degrees and the result (0, 0.707, 0,
  // 0.707).
  double hx = x * DEG2RAD * 0.5, hy = y * DEG2RAD * 0.5, hz = z * DEG2RAD * 0.5;
  double sx, cx, sy, cy, sz, cz;
  HalfSinCos(hx, sx, cx);
  HalfSinCos(hy, sy, cy);
  HalfSinCos(hz, sz, cz);
  // qy * qx * qz expanded.
  return {static_cast<float>(cy * sx * cz + sy * cx * sz),
          static_cast<float>(sy * cx * cz - cy * sx * sz),
          static_cast<float>(cy * cx * sz - sy * sx * cz),
          static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Quaternion Quaternion::Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }

Vector3 Quaternion::EulerAngles() const {
  Quaternion q = Normalized();
  double x = q.x, y = q.y, z = q.z, w = q.w;
  // Rotation matrix elements of R = Ry * Rx * Rz that the angles are read from.
  double m12 = 2.0 * (y * z - x * w);  // -sin(ax)
  double sinX = -m12;
  double ax, ay, az;
  // The limit lies about 0.06 degrees from straight up or down. Beyond it both atan2 calls below
  // would get arguments near zero, and asin could get a value rounded past 1.
  if (std::fabs(sinX) < 0.9999995) {
    ax = std::asin(sinX);
    ay = std::atan2(2.0 * (x * z + y * w), 1.0 - 2.0 * (x * x + y * y));  // m02, m22
    az = std::atan2(2.0 * (x * y + z * w), 1.0 - 2.0 * (x * x + z * z));  // m10, m11
  } else {
    // Gimbal lock: y and z turn about the same axis; put it all in y.
    ax = sinX > 0 ? 3.14159265358979323846 / 2 : -3.14159265358979323846 / 2;
    ay = std::atan2(-2.0 * (x * z - y * w), 1.0 - 2.0 * (y * y + z * z));  // -m20, m00
    az = 0.0;
  }
  return {WrapDegrees(ax * RAD2DEG), WrapDegrees(ay * RAD2DEG), WrapDegrees(az * RAD2DEG)};
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
  float mag = axis.Magnitude();
  if (mag < 1e-6f) return Identity();
  double half = angle * DEG2RAD * 0.5;
  // Dividing by mag here normalises the axis: angle 180 about (0, 2, 0) gives s = 0.5 and so y =
  // 1.
  float s = static_cast<float>(std::sin(half)) / mag;
  return {axis.x * s, axis.y * s, axis.z * s, static_cast<float>(std::cos(half))};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
  Quaternion q = Normalized();
  // Normalising can round w slightly past 1, where acos would return NaN.
  double w = Mathf::Clamp(q.w, -1.0f, 1.0f);
  angle = WrapDegrees(2.0 * std::acos(w) * RAD2DEG);
  double s = std::sqrt(1.0 - w * w);
  // w was a float, so s is this small only when w is exactly 1 or -1; the axis is then undefined,
  // and the angle set above is replaced too.
  if (s < 1e-6) {
    axis = Vector3::Right();
    angle = 0.0f;
  } else {
    axis = Vector3(static_cast<float>(q.x / s), static_cast<float>(q.y / s),
                   static_cast<float>(q.z / s));
  }
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.Normalized();
  if (f == Vector3::Zero()) return Identity();
  Vector3 right = Vector3::Cross(up, f);
  float rightMag = right.Magnitude();
  // The cross product vanishes when up is parallel to f, and also when up is zero.
  if (rightMag < 1e-6f) return FromToRotation(Vector3::Forward(), f);
  right = right / rightMag;
  // The given up need not be perpendicular to f, so it is rebuilt; f and right are perpendicular
  // unit vectors, which makes u unit length as well.
  Vector3 u = Vector3::Cross(f, right);
  return FromBasis(right, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.Normalized(), b = to.Normalized();
  if (a == Vector3::Zero() || b == Vector3::Zero()) return Identity();
  float d = Vector3::Dot(a, b);
  // Directions within about 0.08 degrees of each other count as equal.
  if (d >= 1.0f - 1e-6f) return Identity();
  if (d <= -1.0f + 1e-6f) {
    // Opposite: half turn about any axis perpendicular to from.
    Vector3 axis = Vector3::Cross(Vector3::Right(), a);
    // Right x a vanishes when a lies along Right; Up cannot be parallel to a as well.
    if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // The cross product has length sin(angle) and w is 1 + cos(angle), a ratio equal to tan(angle /
  // 2), so normalising yields the half angle without trigonometry. For 90 degrees both are 1 and
  // become 0.707.
  return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Inverse(Quaternion q) {
  float n = Dot(q, q);
  // Written as a negated test so that a NaN norm also gives identity.
  if (!(n > 0.0f)) return Identity();
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // q and -q are the same rotation, hence the absolute value. Inputs are not normalised here, so
  // they must be unit length.
  float dot = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
  // Rotations less than about 0.16 degrees apart report exactly 0, which RotateTowards relies on
  // to finish.
  return dot > 1.0f - 1e-6f ? 0.0f : static_cast<float>(std::acos(dot) * 2.0 * RAD2DEG);
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
  // Negating b keeps its rotation but puts it on the same side as a, so the blend takes the short
  // way.
  if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  return Normalize(
      {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  a = Normalize(a);
  b = Normalize(b);
  double d = Dot(a, b);
  if (d < 0.0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // This also keeps a dot rounded above 1 away from acos, and a near-zero sine out of the
  // divisions below.
  if (d > 0.9995) return LerpUnclamped(a, b, t);  // nearly equal: the chord is the arc
  double theta = std::acos(d);
  double s = std::sin(theta);
  double wa = std::sin((1.0 - t) * theta) / s;
  double wb = std::sin(t * theta) / s;
  return Normalize(
      {static_cast<float>(wa * a.x + wb * b.x), static_cast<float>(wa * a.y + wb * b.y),
       static_cast<float>(wa * a.z + wb * b.z), static_cast<float>(wa * a.w + wb * b.w)});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  float angle = Angle(from, to);
  // Snaps onto the target and avoids dividing by zero below.
  if (angle == 0.0f) return to;
  // With 90 degrees to go and a step of 30, t is 1/3. A negative step gives a negative t, which
  // needs the unclamped form.
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

std::string Quaternion::ToString() const {
  return "(" + math_detail::FixedText(x, 1) + ", " + math_detail::FixedText(y, 1) + ", " +
         math_detail::FixedText(z, 1) + ", " + math_detail::FixedText(w, 1) + ")";
}

bool operator==(Quaternion a, Quaternion b) { return Quaternion::Dot(a, b) > 1.0f - 1e-6f; }

}  // namespace td
