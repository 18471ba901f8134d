// SPDX-License-Identifier: MIT
#pragma once
// The picture a software front end draws into: 8-bit RGBA colour and a depth value per
// pixel, rows bottom first (the engine's texture and screen convention, so screen point
// (x, y) is pixel x + y * width).

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"

namespace td::draw {

struct Framebuffer {
  int width = 0;
  int height = 0;
  std::vector<Color32> color;
  std::vector<float> depth;  // 0 near .. 1 far

  // Sizes below 1 count as 1.
  void Resize(int w, int h);
  void Clear(Color32 background);
  void ClearDepth();
  Color32 At(int x, int y) const { return color[static_cast<size_t>(y) * width + x]; }
};

}  // namespace td::draw
