// SPDX-License-Identifier: MIT
#pragma once
// Triangle filling for the software front end. Vertices arrive in screen pixels (origin at
// the bottom-left, y up) with a depth in 0..1 and the reciprocal of their clip w, so texture
// coordinates are interpolated with perspective. Pixel centres are sampled (x + 0.5); a
// pixel is covered when its centre lies inside the triangle or on its top-left edges, so
// triangles sharing an edge never paint a pixel twice (an edge is evaluated the same way
// from both of its faces). Both windings are filled. Each row visits only its span; pixels
// a safe margin inside every edge skip the edge test and step their depth and fog by a
// constant, those near an edge are tested exactly.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "app/draw/Framebuffer.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace td::draw {

struct RasterVertex {
  float x = 0, y = 0;  // screen pixels
  float z = 0;         // depth, 0..1
  float invW = 1;      // 1 / clip w; 1 for flat (interface) drawing
  Vector2 uv;
  Color color = Color::White();  // multiplied with the texture
};

// Colour source: a texture (RGBA, rows bottom first) sampled with repeat, nearest pixel.
struct TextureView {
  const Color32* pixels = nullptr;
  int width = 0;
  int height = 0;
  bool Valid() const { return pixels != nullptr && width > 0 && height > 0; }
  Color Sample(Vector2 uv) const {
    // Inside the texture (nearly always) the coordinates need no wrapping.
    const float u = uv.x >= 0 && uv.x < 1 ? uv.x : uv.x - std::floor(uv.x);
    const float v = uv.y >= 0 && uv.y < 1 ? uv.y : uv.y - std::floor(uv.y);
    if (!(u >= 0 && u <= 1 && v >= 0 && v <= 1)) return Color::White();  // NaN or infinite
    const int x = std::min(width - 1, static_cast<int>(u * static_cast<float>(width)));
    const int y = std::min(height - 1, static_cast<int>(v * static_cast<float>(height)));
    const Color32 p = pixels[static_cast<size_t>(y) * width + x];
    constexpr float K = 1.0f / 255.0f;
    return {p.r * K, p.g * K, p.b * K, p.a * K};
  }
};

struct RasterState {
  bool depthTest = true;   // keep the nearer fragment (and write depth)
  bool blend = false;      // alpha blending over the picture
  TextureView texture;     // optional
  // The texture is a decal laid over the colour by its alpha (lit by decalLight) instead of
  // multiplied with it.
  bool decal = false;
  Color decalLight = Color::White();
  // Linear fog: the fragment's colour is mixed towards fogColor by fog(z), given per vertex
  // in `fogAmount` (interpolated). Only used when fog is set.
  bool fog = false;
  Color fogColor;
};

class Rasterizer {
 public:
  explicit Rasterizer(Framebuffer& target) : target_(target) {}
  // fog: per-vertex fog amounts (0 none .. 1 all fog), used when state.fog.
  void DrawTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, const RasterState& state,
                    const float* fog = nullptr);
  uint64_t TrianglesDrawn() const { return triangles_; }
  void ResetCount() { triangles_ = 0; }

 private:
  Framebuffer& target_;
  uint64_t triangles_ = 0;
};

}  // namespace td::draw
