// SPDX-License-Identifier: MIT
#pragma once
// A curve of keyframes mapping a time to a value (designer tuning: intensities by sun
// height, densities, ...). Between two keys the value follows a cubic Hermite spline set
// by the keys' values and the outgoing tangent of the left key and incoming tangent of
// the right one (tangents in value per unit of time). An infinite tangent on either side
// makes the segment a step: it holds the left key's value.
//
// Outside the keys the curve is clamped: before the first key it gives the first value,
// after the last the last value. An empty curve gives 0 everywhere; NaN time gives the
// first key's value.

#include <initializer_list>
#include <vector>

namespace td {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;

  constexpr Keyframe() = default;
  constexpr Keyframe(float time, float value) : time(time), value(value) {}
  constexpr Keyframe(float time, float value, float inTangent, float outTangent)
      : time(time), value(value), inTangent(inTangent), outTangent(outTangent) {}
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys in any order (see SetKeys).
  AnimationCurve(std::initializer_list<Keyframe> keys);

  float Evaluate(float time) const;

  // Inserts the key in time order and returns its index; -1 (nothing added) when a key
  // already sits at that time or the time is NaN or infinite. Keys added by time and
  // value have zero tangents.
  int AddKey(Keyframe key);
  int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
  // Replaces the key at index with key (re-sorted); returns its new index, or -1 when the
  // index is out of range or the new time is taken by another key or not finite (the
  // curve is then unchanged).
  int MoveKey(int index, Keyframe key);
  // Out-of-range indexes are ignored.
  void RemoveKey(int index);
  // Replaces all keys: sorted by time; keys with a NaN or infinite time are dropped, and
  // of several keys at one time the first given is kept.
  void SetKeys(std::vector<Keyframe> keys);

  const std::vector<Keyframe>& Keys() const { return keys_; }
  int Length() const { return static_cast<int>(keys_.size()); }

  // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd): both keys carry
  // the line's slope. Equal times give the single key (timeStart, valueStart).
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // An S-shaped ease between the two keys (zero tangents).
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // The value from timeStart to timeEnd (two keys, zero tangents).
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace td
