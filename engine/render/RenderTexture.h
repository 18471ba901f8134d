// SPDX-License-Identifier: MIT
#pragma once
// Render targets without a GPU: a RenderTexture is an 8-bit RGBA pixel buffer that a
// painter (or a front end) draws into, and RenderTargets is the per-application record
// of which one is active (RenderTargetService, RenderServices.h; RenderTexture::GetActive
// and SetActive reach the current application's). Same row order as every texture: row 0
// at the bottom.

#include <memory>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace td {

enum class RenderTextureFormat { ARGB32, DEFAULT };

class RenderTexture : public Texture {
 public:
  // Width and height clamped to 0..the size limit as for Texture2D. Depth is the depth
  // buffer's bits: 0, 16, 24 or 32; other values round down to one of those (below 16:
  // 0). Pixels start as Color32(0, 0, 0, 0).
  RenderTexture(int width, int height, int depth = 24,
                RenderTextureFormat format = RenderTextureFormat::ARGB32);

  // The current application's active render target (null: the screen).
  static std::shared_ptr<RenderTexture> GetActive();
  static void SetActive(std::shared_ptr<RenderTexture> target);

  int Depth() const { return depth_; }
  RenderTextureFormat Format() const { return format_; }

  // Reads outside the texture give Color32(0, 0, 0, 0); writes outside are ignored.
  Color32 GetPixel32(int x, int y) const;
  void SetPixel32(int x, int y, Color32 color);
  void Clear(Color32 color);
  std::span<Color32> Pixels() { return pixels_; }
  std::span<const Color32> Pixels() const { return pixels_; }

 private:
  int depth_;
  RenderTextureFormat format_;
  std::vector<Color32> pixels_;
};

// Which render texture reads and draws go to. Null means the screen (which has no
// pixel buffer here). Holding the texture keeps it alive while it is active.
class RenderTargets {
 public:
  void SetActive(std::shared_ptr<RenderTexture> target) { active_ = std::move(target); }
  const std::shared_ptr<RenderTexture>& Active() const { return active_; }

 private:
  std::shared_ptr<RenderTexture> active_;
};

}  // namespace td
