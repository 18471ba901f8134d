// SPDX-License-Identifier: MIT
#pragma once
// The colour-correction image effect of a camera: what the front end does to the camera's
// finished picture. Only saturation for now: 1 leaves the colours as drawn, 0 is grey (each
// pixel its luminance), values between mix the two, above 1 strengthens the colours
// (clamped to 0..MAX_SATURATION). A disabled effect leaves the picture alone.

#include "engine/core/Behaviour.h"

namespace td {

class Camera;

class ColorCorrectionEffect final : public Behaviour {
  TD_TYPE(ColorCorrectionEffect, Behaviour)

 public:
  static void Register(TypeBuilder<ColorCorrectionEffect>& t);
  static constexpr float MAX_SATURATION = 5;

  float saturation = 1;

  // The saturation a front end applies to this camera's picture: 1 without an enabled effect.
  static float SaturationFor(const Camera& camera);
};

}  // namespace td
