// SPDX-License-Identifier: MIT
#pragma once
// A colour gradient over 0..1 (sun colour by height, fog colour, ...): colour keys give
// r, g, b and alpha keys give a, each blended on its own.
//
// BLEND mode interpolates linearly between neighbouring keys; FIXED mode gives, at each
// time, the first key at or after it (steps at the key times). Before the first key and
// after the last the end keys hold. Time is clamped to 0..1 (NaN reads as 0).

#include <vector>

#include "engine/math/Color.h"

namespace td {

struct GradientColorKey {
  Color color = Color::White();
  float time = 0;  // 0..1
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;  // 0..1
};

enum class GradientMode { BLEND, FIXED };

class Gradient {
 public:
  static constexpr int MAX_KEYS = 8;

  // White and opaque: colour keys white at 0 and 1, alpha keys 1 at 0 and 1.
  Gradient();
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
           GradientMode mode = GradientMode::BLEND);

  // Keeps the first MAX_KEYS of each list; times are clamped to 0..1 (NaN to 0) and the
  // keys sorted by time (equal times keep their given order). An empty list takes the
  // default keys of that kind.
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys_; }

  Color Evaluate(float time) const;

  GradientMode mode = GradientMode::BLEND;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace td
