// SPDX-License-Identifier: MIT
#pragma once
// Scalar maths used by scripts: clamping, interpolation, angle helpers and damping.
// Angles are in degrees unless a name says otherwise. Functions never throw; NaN inputs
// propagate except where a comment says otherwise.

#include <cmath>
#include <cstdint>
#include <limits>

namespace td::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// Smallest positive (denormal) float.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

inline constexpr float Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}
inline constexpr int Clamp(int value, int min, int max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}
inline constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

inline constexpr float Abs(float f) { return f < 0 ? -f : f; }
inline constexpr int Abs(int value) { return value < 0 ? -value : value; }
inline constexpr float Min(float a, float b) { return a < b ? a : b; }
inline constexpr int Min(int a, int b) { return a < b ? a : b; }
inline constexpr float Max(float a, float b) { return a > b ? a : b; }
inline constexpr int Max(int a, int b) { return a > b ? a : b; }
// 1 for zero and positive values, -1 for negative ones.
inline constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

inline float Sqrt(float f) { return std::sqrt(f); }
inline float Pow(float f, float p) { return std::pow(f, p); }
inline float Exp(float power) { return std::exp(power); }
inline float Log(float f) { return std::log(f); }
inline float Log(float f, float base) { return std::log(f) / std::log(base); }
inline float Log10(float f) { return std::log10(f); }
// Trigonometry takes and gives radians, like the C library.
inline float Sin(float radians) { return std::sin(radians); }
inline float Cos(float radians) { return std::cos(radians); }
inline float Tan(float radians) { return std::tan(radians); }
inline float Asin(float f) { return std::asin(f); }
inline float Acos(float f) { return std::acos(f); }
inline float Atan(float f) { return std::atan(f); }
inline float Atan2(float y, float x) { return std::atan2(y, x); }
inline float Floor(float f) { return std::floor(f); }
inline float Ceil(float f) { return std::ceil(f); }
// Nearest integer; a value halfway between two integers goes to the even one (2.5 -> 2).
float Round(float f);
// Conversions to int saturate at the int range; NaN gives 0.
int FloorToInt(float f);
int CeilToInt(float f);
int RoundToInt(float f);  // half to even, like Round

inline constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// t is clamped to [0, 1].
inline constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Where value lies between a and b, clamped to [0, 1]; a == b gives 0.
float InverseLerp(float a, float b, float value);
// Lerp that takes the short way round the circle (t clamped).
float LerpAngle(float a, float b, float t);
// Moves current towards target by at most maxDelta; a negative maxDelta moves away.
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
// Shortest signed difference target - current in (-180, 180].
float DeltaAngle(float current, float target);
// t wrapped into [0, length). length must be positive.
float Repeat(float t, float length);
// t bounced between 0 and length.
float PingPong(float t, float length);
// Hermite interpolation between from and to, t clamped.
float SmoothStep(float from, float to, float t);
// Critically damped spring towards target. smoothTime (seconds) is floored at 0.0001;
// maxSpeed caps the speed (units per second); deltaTime in seconds. velocity is the
// caller's state, updated in place. A deltaTime <= 0 leaves current and velocity as
// they are (the step is empty).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed, float deltaTime);

// True when a and b differ by less than a millionth of the larger magnitude (or by
// less than 8 * Epsilon near zero).
bool Approximately(float a, float b);

// Powers of two on non-negative ints. Values <= 1 give 1 for Next/Closest; results
// saturate at 2^30. IsPowerOfTwo is false for zero and negatives.
bool IsPowerOfTwo(int value);
int NextPowerOfTwo(int value);
int ClosestPowerOfTwo(int value);

}  // namespace td::Mathf
