// SPDX-License-Identifier: MIT
#include "engine/render/ColorCorrection.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace td {

// Publishes the saturation value by name and works out the saturation for a camera from the effect
// on its own game object.
void ColorCorrectionEffect::Register(TypeBuilder<ColorCorrectionEffect>& t) {
  t.Field("saturation", &ColorCorrectionEffect::saturation);
}

float ColorCorrectionEffect::SaturationFor(const Camera& camera) {
  const auto* effect = camera.gameObject()->GetComponent<ColorCorrectionEffect>();
  // std::clamp would let NaN through, so NaN reads as neutral 1 here, and so does infinity rather
  // than becoming MAX_SATURATION.
  if (!effect || !effect->IsEnabled() || !std::isfinite(effect->saturation)) return 1;
  return std::clamp(effect->saturation, 0.0f, MAX_SATURATION);
}

}  // namespace td
