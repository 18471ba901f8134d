// SPDX-License-Identifier: MIT
#include "engine/render/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace td {

namespace {
// Evaluates and edits a keyframe curve whose keys_ stay sorted by strictly increasing, finite
// time. SetKeys cleans a whole list into that form, AddKey and MoveKey refuse a time that would
// break it, and Evaluate relies on it to find its segment by binary search. The factories go
// through the initializer-list constructor and so through SetKeys.
bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }
}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) { SetKeys(std::vector<Keyframe>(keys)); }

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  // NaN would fail both range checks and make upper_bound return end(), which is dereferenced
  // below. Past these checks time lies strictly between the first and last key, so right has a key
  // on both sides.
  if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // First key strictly after time; key times are distinct, so the segment has length > 0.
  auto right = std::upper_bound(keys_.begin(), keys_.end(), Keyframe(time, 0), ByTime);
  const Keyframe& k1 = *right;
  const Keyframe& k0 = *(right - 1);
  if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
  const float dt = k1.time - k0.time;
  const float s = (time - k0.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // Tangents are per unit of time, so dt scales them to the segment. With zero tangents, keys (0,
  // 0) and (2, 10) at time 0.5 give s = 0.25, h01 = 0.15625 and the value 1.5625.
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int AnimationCurve::AddKey(Keyframe key) {
  if (!std::isfinite(key.time)) return -1;
  auto at = std::lower_bound(keys_.begin(), keys_.end(), key, ByTime);
  if (at != keys_.end() && at->time == key.time) return -1;
  auto inserted = keys_.insert(at, key);  // may reallocate: take begin() afterwards
  return static_cast<int>(inserted - keys_.begin());
}

int AnimationCurve::MoveKey(int index, Keyframe key) {
  if (index < 0 || index >= Length() || !std::isfinite(key.time)) return -1;
  for (int i = 0; i < Length(); ++i) {
    if (i != index && keys_[size_t(i)].time == key.time) return -1;
  }
  // Every reason for AddKey to refuse was ruled out above, so the erased key cannot be lost.
  keys_.erase(keys_.begin() + index);
  return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= Length()) return;
  keys_.erase(keys_.begin() + index);
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  // Must precede the sort: a NaN time breaks the ordering that sorting requires.
  std::erase_if(keys, [](const Keyframe& k) { return !std::isfinite(k.time); });
  // Stable, so among equal times the first given stays in front and is the one std::unique keeps.
  std::stable_sort(keys.begin(), keys.end(), ByTime);
  keys.erase(std::unique(keys.begin(), keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
             keys.end());
  keys_ = std::move(keys);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
  const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve{Keyframe(timeStart, valueStart, slope, slope),
                        Keyframe(timeEnd, valueEnd, slope, slope)};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  // Equal times need no check here: SetKeys drops the second key.
  return AnimationCurve{Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  return AnimationCurve{Keyframe(timeStart, value), Keyframe(timeEnd, value)};
}

}  // namespace td
