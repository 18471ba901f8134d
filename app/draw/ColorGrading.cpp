// SPDX-License-Identifier: MIT
#include "app/draw/ColorGrading.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/ColorCorrection.h"
#include "engine/render/RenderList.h"

namespace td::draw {

// Reduces the cameras' settings to one saturation for the whole picture, which ApplySaturation
// then applies to every pixel in place.
float ScreenSaturation(const RenderList& list) {
  float saturation = 1;
  bool any = false;
  for (const Camera* camera : list.Cameras()) {
    if (camera->targetTexture) continue;
    const float s = ColorCorrectionEffect::SaturationFor(*camera);
    // The first screen camera replaces the initial 1 instead of being compared with it, so a value
    // above 1 can survive.
    saturation = any ? std::min(saturation, s) : s;
    any = true;
  }
  return saturation;
}

void ApplySaturation(Framebuffer& picture, float saturation) {
  if (std::fabs(saturation - 1) < 1e-4f) return;
  for (Color32& c : picture.color) {
    const float grey = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    auto mix = [&](uint8_t v) {
      // Pure red has grey 76.245: saturation 0 gives 76 in each channel, while 2 overshoots to
      // about 434 and -76, hence the clamp.
      return static_cast<uint8_t>(std::clamp(std::lround(grey + (v - grey) * saturation), 0L, 255L));
    };
    c = Color32(mix(c.r), mix(c.g), mix(c.b), c.a);
  }
}

}  // namespace td::draw
