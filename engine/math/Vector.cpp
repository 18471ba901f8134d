// SPDX-License-Identifier: MIT
#include <cmath>
#include <stdexcept>

#include "engine/math/FixedText.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace td {

namespace {
// Holds the vector operations that are not inline in the headers, for two, three and four
// components. Normalising, stepping, angles and length clamping are templates over the vector
// type, and the members forward to them. Each Lerp clamps t and passes on to the header's
// LerpUnclamped, while the 2D SmoothDamp runs the 3D one with z at 0. The only state carried
// between calls is the velocity that SmoothDamp's caller owns and passes back in.
constexpr float NORMALIZE_EPSILON = 1e-5f;

// noreturn lets the index operators end on this call without returning a reference.
[[noreturn]] void BadIndex(const char* type) {
  throw std::out_of_range(std::string("invalid ") + type + " index");
}

std::string Components(std::initializer_list<float> values) {
  std::string out = "(";
  bool first = true;
  for (float v : values) {
    if (!first) out += ", ";
    first = false;
    out += math_detail::FixedText(v, 1);
  }
  out += ')';
  return out;
}

// The algorithms every vector size shares, written once.
template <class V>
V NormalizedOf(const V& v) {
  float mag = v.Magnitude();
  // Vector3::Normalized is inline in its header with its own 1e-5f, so a change to this limit must
  // be made there too.
  return mag > NORMALIZE_EPSILON ? v / mag : V::Zero();
}

template <class V>
V MoveTowardsOf(V current, V target, float maxDistanceDelta) {
  V to = target - current;
  float sq = to.SqrMagnitude();
  // The sign check matters because squaring would make a step of -10 look like a reach of 10.
  // Testing sq for zero keeps the division below valid even for negative steps.
  if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta))
    return target;
  // From the origin towards (3, 4) with a step of 2, the direction is (0.6, 0.8) and the result
  // (1.2, 1.6). A negative step moves away from the target.
  return current + to / std::sqrt(sq) * maxDistanceDelta;
}

template <class V>
float AngleOf(V from, V to) {
  float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
  // An angle to a zero vector is undefined, so it reports 0 instead of dividing by zero.
  if (denominator < 1e-15f) return 0.0f;
  // Rounding can push the cosine of parallel vectors past 1, where acos gives NaN.
  float dot = Mathf::Clamp(V::Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(dot) * Mathf::Rad2Deg;
}

template <class V>
V ClampMagnitudeOf(V vector, float maxLength) {
  float sq = vector.SqrMagnitude();
  // Comparing squares saves the root for vectors already short enough. A zero vector never passes
  // the test, so there is no division by zero.
  if (sq > maxLength * maxLength) return vector / std::sqrt(sq) * maxLength;
  return vector;
}
}  // namespace

// ---- Vector2 ----

float& Vector2::operator[](int index) {
  switch (index) {
    case 0:
      return x;
    case 1:
      return y;
  }
  BadIndex("Vector2");
}
// The cast only reuses the switch above; the returned reference is read at once and never written
// through.
float Vector2::operator[](int index) const { return const_cast<Vector2&>(*this)[index]; }

float Vector2::Magnitude() const { return std::sqrt(SqrMagnitude()); }

Vector2 Vector2::Normalized() const { return NormalizedOf(*this); }

std::string Vector2::ToString() const { return Components({x, y}); }

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
  return MoveTowardsOf(current, target, maxDistanceDelta);
}

float Vector2::Angle(Vector2 from, Vector2 to) { return AngleOf(from, to); }

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  // The sign comes from the 2D cross product: Right to Up gives 1 * 1 - 0 * 0 = 1, so +90.
  return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::ClampMagnitude(Vector2 vector, float maxLength) { return ClampMagnitudeOf(vector, maxLength); }

Vector2 Vector2::Reflect(Vector2 direction, Vector2 normal) {
  // The normal must be unit length, or the factor 2 scales wrongly. (1, -1) off (0, 1) has dot -1
  // and becomes (1, 1).
  return direction - 2.0f * Dot(direction, normal) * normal;
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  // z is 0 in position, target and velocity and stays 0, so dropping it afterwards loses nothing.
  Vector3 v(velocity);
  Vector3 out =
      Vector3::SmoothDamp(Vector3(current), Vector3(target), v, smoothTime, maxSpeed, deltaTime);
  velocity = ToVector2(v);
  return ToVector2(out);
}

bool Approximately(Vector2 a, Vector2 b, float eps) {
  // The limit is inclusive and applies per component, so the vectors may lie further apart than
  // eps in a straight line.
  return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps;
}

// ---- Vector3 ----

float& Vector3::operator[](int index) {
  switch (index) {
    case 0:
      return x;
    case 1:
      return y;
    case 2:
      return z;
  }
  BadIndex("Vector3");
}
float Vector3::operator[](int index) const { return const_cast<Vector3&>(*this)[index]; }

std::string Vector3::ToString() const { return Components({x, y, z}); }

float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  return MoveTowardsOf(current, target, maxDistanceDelta);
}

float Vector3::Angle(Vector3 from, Vector3 to) { return AngleOf(from, to); }

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  // Forward to Right has the cross product Up, so about the axis Up the angle is +90.
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onNormal) {
  float sq = Dot(onNormal, onNormal);
  if (sq < 1e-15f) return Zero();
  // Dividing by the squared length means onNormal need not be unit: (3, 4, 0) onto (2, 0, 0) gives
  // 6 / 4 = 1.5 and so (3, 0, 0).
  return onNormal * (Dot(vector, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(Vector3 vector, Vector3 planeNormal) {
  // With a near-zero normal Project gives zero, so the vector comes back unchanged.
  return vector - Project(vector, planeNormal);
}

Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) {
  return direction - 2.0f * Dot(direction, normal) * normal;
}

Vector3 Vector3::ClampMagnitude(Vector3 vector, float maxLength) { return ClampMagnitudeOf(vector, maxLength); }

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  // Also catches a NaN deltaTime, and protects the division by deltaTime further down.
  if (!(deltaTime > 0.0f)) return current;
  // The floor keeps omega finite when smoothTime is zero or negative.
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates e^-x without a library call; at x = 1 it gives 1 / 2.715, about 0.368.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vector3 change = current - target;
  Vector3 originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  float sq = change.SqrMagnitude();
  // Limits the distance treated as remaining: maxSpeed 10 and smoothTime 0.5 allow 5 units. The
  // working target then moves to that distance from current, while originalTo keeps the real one
  // for the overshoot test.
  if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
  target = current - change;
  // Must be computed before velocity is overwritten, since both the new velocity and the output
  // use the old one through temp.
  Vector3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  Vector3 output = target + (change + temp) * exp;
  // Never overshoot the original target.
  if (Dot(originalTo - current, output - originalTo) > 0.0f) {
    // A positive dot means output lies beyond the target as seen from current.
    output = originalTo;
    // output already equals originalTo here, so velocity becomes zero and the next call starts
    // from rest.
    velocity = (output - originalTo) / deltaTime;
  }
  return output;
}

bool Approximately(Vector3 a, Vector3 b, float eps) {
  return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

// ---- Vector4 ----

float& Vector4::operator[](int index) {
  switch (index) {
    case 0:
      return x;
    case 1:
      return y;
    case 2:
      return z;
    case 3:
      return w;
  }
  BadIndex("Vector4");
}
float Vector4::operator[](int index) const { return const_cast<Vector4&>(*this)[index]; }

float Vector4::Magnitude() const { return std::sqrt(SqrMagnitude()); }

Vector4 Vector4::Normalized() const { return NormalizedOf(*this); }

std::string Vector4::ToString() const { return Components({x, y, z, w}); }

float Vector4::Distance(Vector4 a, Vector4 b) { return (a - b).Magnitude(); }

Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
  return MoveTowardsOf(current, target, maxDistanceDelta);
}

Vector4 Vector4::Project(Vector4 vector, Vector4 onNormal) {
  float sq = Dot(onNormal, onNormal);
  // Guards the division: a near-zero onNormal has no direction to project on.
  if (sq < 1e-15f) return Zero();
  return onNormal * (Dot(vector, onNormal) / sq);
}

Vector4 Vector4::Min(Vector4 a, Vector4 b) {
  // Works per component, so the result can differ from both inputs.
  return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
}
Vector4 Vector4::Max(Vector4 a, Vector4 b) {
  return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
}

bool Approximately(Vector4 a, Vector4 b, float eps) {
  return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps &&
         std::fabs(a.z - b.z) <= eps && std::fabs(a.w - b.w) <= eps;
}

}  // namespace td
