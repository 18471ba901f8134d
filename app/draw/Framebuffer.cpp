// SPDX-License-Identifier: MIT
#include "app/draw/Framebuffer.h"

#include <algorithm>

namespace td::draw {

// Sets the dimensions and both pixel arrays together, which At's unchecked indexing relies on;
// resizing discards the old picture and resets depth to far.
void Framebuffer::Resize(int w, int h) {
  width = std::max(1, w);
  height = std::max(1, h);
  const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
  color.assign(n, Color32());
  depth.assign(n, 1.0f);
}

void Framebuffer::Clear(Color32 background) {
  std::fill(color.begin(), color.end(), background);
  ClearDepth();
}

void Framebuffer::ClearDepth() { std::fill(depth.begin(), depth.end(), 1.0f); }

}  // namespace td::draw
