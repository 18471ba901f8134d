// SPDX-License-Identifier: MIT
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace td {

namespace {
// Backs a render texture with a plain pixel vector in main memory. The constructor rounds the
// depth down here (30 becomes 24), clamps the size and then fills the buffer; the pixel accessors
// check coordinates against that same size before indexing.
int ValidDepth(int depth) {
  if (depth >= 32) return 32;
  if (depth >= 24) return 24;
  if (depth >= 16) return 16;
  return 0;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : depth_(ValidDepth(depth)), format_(format) {
  ImageSize size = ClampToLimit(width, height);
  width_ = size.width;
  height_ = size.height;
  pixels_.assign(size_t(width_) * size_t(height_), Color32(0, 0, 0, 0));
}

Color32 RenderTexture::GetPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color32(0, 0, 0, 0);
  // Rows are stored one after another: with width 4, pixel (1, 2) is at 2 * 4 + 1 = 9.
  return pixels_[size_t(y) * size_t(width_) + size_t(x)];
}

void RenderTexture::SetPixel32(int x, int y, Color32 color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[size_t(y) * size_t(width_) + size_t(x)] = color;
}

void RenderTexture::Clear(Color32 color) { std::fill(pixels_.begin(), pixels_.end(), color); }

}  // namespace td
