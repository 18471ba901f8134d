// SPDX-License-Identifier: MIT
#include "platform/uvpaint/PaintTexture.h"

#include <algorithm>

#include "engine/render/Texture2D.h"

namespace td::uvpaint {

// Takes a readable texture's pixels and keeps them twice, as the live render target and as the
// unpainted original, so both start out equal. CopyOf picks the pixel accessor by the source's
// dynamic type, then carries over name, filter and wrap mode so that the copy samples as its
// source did.
std::shared_ptr<PaintTexture> PaintTexture::CopyOf(const Texture& source) {
  std::vector<Color32> pixels;
  if (auto* image = dynamic_cast<const Texture2D*>(&source)) {
    auto raw = image->RawPixels();
    pixels.assign(raw.begin(), raw.end());
  } else if (auto* target = dynamic_cast<const RenderTexture*>(&source)) {
    auto raw = target->Pixels();
    pixels.assign(raw.begin(), raw.end());
  } else {
    return nullptr;
  }
  if (pixels.empty()) return nullptr;
  auto copy = std::make_shared<PaintTexture>(source.Width(), source.Height(), std::move(pixels));
  copy->name = source.name;
  copy->filterMode = source.filterMode;
  copy->wrapMode = source.wrapMode;
  return copy;
}

PaintTexture::PaintTexture(int width, int height, std::vector<Color32> original)
    : RenderTexture(width, height, 0), original_(std::move(original)) {
  // Width and height were clamped to the size limit; keep the original in step with them.
  original_.resize(static_cast<size_t>(Width()) * static_cast<size_t>(Height()));
  // Copying comes after the resize, which makes the original exactly as long as the pixel buffer.
  std::ranges::copy(original_, Pixels().begin());
}

}  // namespace td::uvpaint
