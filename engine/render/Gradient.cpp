// SPDX-License-Identifier: MIT
#include "engine/render/Gradient.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace td {

namespace {

// Puts key lists in order once, when they are set, so that evaluating needs no checks. The
// constructor and SetKeys both go through Prepare, which leaves each list non-empty and sorted,
// with times in 0..1; Sample relies on exactly that. Colour and alpha take the same path
// separately, so their key counts and times may differ. The mode is read at each evaluation, so
// changing it needs no new keys.
float CleanTime(float t) { return std::isnan(t) ? 0.0f : Mathf::Clamp01(t); }

template <class Key>
void Prepare(std::vector<Key>& keys, const std::vector<Key>& fallback) {
  // Cutting comes before sorting, so the keys listed first survive, not the earliest in time.
  if (keys.size() > size_t(Gradient::MAX_KEYS)) keys.resize(size_t(Gradient::MAX_KEYS));
  if (keys.empty()) keys = fallback;
  // NaN has to go before the sort, because comparing with it would break the ordering
  // std::stable_sort requires.
  for (Key& k : keys) k.time = CleanTime(k.time);
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// The value at t of keys sorted by time (not empty).
template <class Key, class Value, class Blend>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Value (*get)(const Key&), Blend blend) {
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  // First key at or after t; t lies strictly inside the keys, so there is a left one.
  auto right = std::lower_bound(keys.begin(), keys.end(), t, [](const Key& k, float x) { return k.time < x; });
  // Among keys of equal time the first given answers at that exact time, and the last given starts
  // the blend after it: two keys at 0.5 make a hard step.
  if (mode == GradientMode::FIXED || right->time == t) return get(*right);
  const Key& left = *(right - 1);
  const float span = right->time - left.time;  // > 0: left.time < t <= right.time
  // With keys at 0.2 and 0.6, t = 0.3 gives the weight 0.1 / 0.4 = 0.25.
  return blend(get(left), get(*right), (t - left.time) / span);
}

Color ColorOf(const GradientColorKey& k) { return k.color; }
float AlphaOf(const GradientAlphaKey& k) { return k.alpha; }

const std::vector<GradientColorKey>& DefaultColorKeys() {
  static const std::vector<GradientColorKey> keys{{Color::White(), 0}, {Color::White(), 1}};
  return keys;
}
const std::vector<GradientAlphaKey>& DefaultAlphaKeys() {
  static const std::vector<GradientAlphaKey> keys{{1, 0}, {1, 1}};
  return keys;
}

}  // namespace

Gradient::Gradient() : colorKeys_(DefaultColorKeys()), alphaKeys_(DefaultAlphaKeys()) {}

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
                   GradientMode mode)
    : mode(mode) {
  SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  Prepare(colorKeys, DefaultColorKeys());
  Prepare(alphaKeys, DefaultAlphaKeys());
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
  const float t = CleanTime(time);
  Color rgb = Sample(colorKeys_, t, mode, ColorOf,
                     [](Color a, Color b, float w) { return Color::LerpUnclamped(a, b, w); });
  float alpha = Sample(alphaKeys_, t, mode, AlphaOf, [](float a, float b, float w) { return a + (b - a) * w; });
  // The alpha stored in the colour keys is dropped here.
  return {rgb.r, rgb.g, rgb.b, alpha};
}

}  // namespace td
