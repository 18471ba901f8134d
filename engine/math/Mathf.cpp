// SPDX-License-Identifier: MIT
#include "engine/math/Mathf.h"

#include <climits>

namespace td::Mathf {

// Supplies the scalar helpers too long to inline in the header. The int conversions share one
// saturating cast, the angle functions all reduce to DeltaAngle and through it to Repeat, and
// SmoothDamp is the one step function that carries state, held by the caller in velocity. The
// power-of-two helpers work on bits and stay within 2^30.
float Round(float f) {
  if (!std::isfinite(f)) return f;
  // In double the fraction is exact for every float.
  double lower = std::floor(static_cast<double>(f));
  double diff = static_cast<double>(f) - lower;
  if (diff > 0.5) return static_cast<float>(lower + 1.0);
  if (diff < 0.5) return static_cast<float>(lower);
  // Halfway: pick the even neighbour.
  return static_cast<float>(std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0);
}

namespace {
int SaturateToInt(float f) {
  // Casting NaN or an out-of-range float to int is undefined, so these cases are settled before
  // the cast.
  if (std::isnan(f)) return 0;
  // INT_MAX is not a float; 2^31 is the first value that does not fit.
  if (f >= 2147483648.0f) return INT_MAX;
  if (f <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(f);
}
}  // namespace

int FloorToInt(float f) { return SaturateToInt(std::floor(f)); }
int CeilToInt(float f) { return SaturateToInt(std::ceil(f)); }
int RoundToInt(float f) { return SaturateToInt(Round(f)); }

float InverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  // Also works when a > b: for a = 20, b = 10, value 15 gives -5 / -10 = 0.5.
  return Clamp01((value - a) / (b - a));
}

float Repeat(float t, float length) {
  // floor, unlike truncation, wraps negatives upward: -90 with length 360 gives -90 + 360 = 270.
  float r = Clamp(t - std::floor(t / length) * length, 0.0f, length);
  // Rounding can land exactly on length (tiny negative t); the range is half-open.
  return r >= length ? 0.0f : r;
}

float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // Folds the second half of a doubled period back: t = 5 with length 3 gives 3 - 2 = 1.
  return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  // From 10 to 350 the wrapped difference is 340, which becomes -20. Exactly 180 stays positive.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

// The result isn't wrapped: halfway from 350 to 10 is 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
  // A negative maxDelta can't pass this test, so the step below then runs away from target.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  // Steps towards the equivalent angle nearest current, so the result may leave 0..360; only the
  // early return above gives target as passed.
  return MoveTowards(current, current + delta, maxDelta);
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // 3t^2 - 2t^3 has zero slope at both ends; t = 0.25 becomes 0.15625.
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  // An empty step would divide by zero below (and left velocity NaN when already at
  // the target).
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Rational approximation of e^-x; it stays between 0 and 1 for positive x, so long steps still
  // decay.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the distance limits the speed. An infinite maxSpeed leaves change alone. target is
  // then moved to match, which is why originalTo was saved.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Never overshoot the original target.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    // output now equals originalTo, so the stored velocity is zero and the next step starts at
    // rest.
    velocity = (output - originalTo) / deltaTime;
  }
  return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed, float deltaTime) {
  // Rebasing target next to current makes the plain damping take the short way round.
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

bool Approximately(float a, float b) {
  // The Epsilon term keeps the bound above zero, so two zeros pass the strict comparison.
  return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

// A power of two has one set bit, which value - 1 clears: 8 & 7 is 0, but 6 & 5 is 4.
bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

int NextPowerOfTwo(int value) {
  if (value <= 1) return 1;
  if (value > (1 << 30)) return 1 << 30;
  // Subtracting 1 first keeps exact powers unchanged. The shifts then fill every bit below the top
  // one: 5 becomes 4, then 7, and the final + 1 gives 8.
  unsigned v = static_cast<unsigned>(value) - 1u;
  v |= v >> 1;
  v |= v >> 2;
  v |= v >> 4;
  v |= v >> 8;
  v |= v >> 16;
  return static_cast<int>(v + 1u);
}

int ClosestPowerOfTwo(int value) {
  if (value <= 1) return 1;
  if (value >= (1 << 30)) return 1 << 30;
  int next = NextPowerOfTwo(value);
  // For 5 the candidates are 4 and 8, and 4 is nearer. An exact power equals next, so it is
  // returned.
  int prev = next >> 1;
  // Ties (e.g. 3, 6, 12) go up.
  return (value - prev < next - value) ? prev : next;
}

}  // namespace td::Mathf
