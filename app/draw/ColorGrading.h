// SPDX-License-Identifier: MIT
#pragma once
// The cameras' colour correction applied to the drawn world (ColorCorrection.h), before the
// interface is drawn over it, so the HUD keeps its colours.

#include "app/draw/Framebuffer.h"

namespace td {
class RenderList;
}

namespace td::draw {

// The saturation of the screen's picture: the lowest among the cameras that draw to the
// screen (1 when none has an enabled effect).
float ScreenSaturation(const RenderList& list);
// Mixes each pixel with its luminance (Rec. 601 weights): 1 leaves it, 0 is grey; alpha
// is kept.
void ApplySaturation(Framebuffer& picture, float saturation);

}  // namespace td::draw
