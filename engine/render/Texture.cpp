// SPDX-License-Identifier: MIT
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>

namespace td {

namespace {
// Holds the process-wide image size limit and the index wrapping for sampling. Size checks and
// clamping read the limit afresh on each call, so a new limit affects later requests, not existing
// textures.
std::atomic<int> maxImageWidth{Texture::DEFAULT_MAX_IMAGE_SIZE};
std::atomic<int> maxImageHeight{Texture::DEFAULT_MAX_IMAGE_SIZE};
}  // namespace

void Texture::SetMaxImageSize(int maxWidth, int maxHeight) {
  maxImageWidth = std::clamp(maxWidth, 1, MAX_DIMENSION);
  maxImageHeight = std::clamp(maxHeight, 1, MAX_DIMENSION);
}

Texture::ImageSize Texture::GetMaxImageSize() { return {maxImageWidth.load(), maxImageHeight.load()}; }

bool Texture::IsSizeAllowed(int width, int height) {
  return width >= 0 && height >= 0 && width <= maxImageWidth && height <= maxImageHeight;
}

Texture::ImageSize Texture::ClampToLimit(int width, int height) {
  return {std::clamp(width, 0, maxImageWidth.load()), std::clamp(height, 0, maxImageHeight.load())};
}

int Texture::WrapIndex(int64_t index, int size, TextureWrapMode mode) {
  const int64_t n = size;
  switch (mode) {
    case TextureWrapMode::CLAMP:
      return static_cast<int>(std::clamp<int64_t>(index, 0, n - 1));
    case TextureWrapMode::MIRROR: {
      // The pattern repeats every 2n. With n = 4, index 4 gives 3, 5 gives 2, and -1 becomes 7,
      // then 0.
      int64_t m = index % (2 * n);
      if (m < 0) m += 2 * n;
      return static_cast<int>(m < n ? m : 2 * n - 1 - m);
    }
    case TextureWrapMode::MIRROR_ONCE: {
      // With n = 4, -1 gives 0, -3 gives 2, and -9 gives 8, capped to 3.
      int64_t m = index < 0 ? -index - 1 : index;
      return static_cast<int>(std::min(m, n - 1));
    }
    case TextureWrapMode::REPEAT:
    default: {
      // The remainder takes the sign of index: -1 % 4 is -1, and adding n gives 3.
      int64_t m = index % n;
      return static_cast<int>(m < 0 ? m + n : m);
    }
  }
}

}  // namespace td
