// SPDX-License-Identifier: MIT
#pragma once
// The texture a UV painter paints into: a render texture that remembers the pixels it was
// made from, so that a stamp can be taken back ("restore") texel by texel. The painter
// puts one on the target's material in place of the texture that was there; whoever reads
// the material (the tuning state's decals) sees an ordinary render texture.

#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/RenderTexture.h"

namespace td::uvpaint {

class PaintTexture final : public RenderTexture {
 public:
  // The same size and pixels as the source; the source itself is never written.
  // Null when the source has no pixels this code can read (neither a Texture2D nor a
  // render texture) or is empty.
  static std::shared_ptr<PaintTexture> CopyOf(const Texture& source);

  PaintTexture(int width, int height, std::vector<Color32> original);

  // The unpainted pixels, bottom row first, Width() * Height() of them.
  const std::vector<Color32>& Original() const { return original_; }

 private:
  std::vector<Color32> original_;
};

}  // namespace td::uvpaint
