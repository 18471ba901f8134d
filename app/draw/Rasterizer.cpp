#include "app/draw/Rasterizer.h"

#include <algorithm>
#include <cmath>

namespace td::draw {
namespace {

uint8_t ToByte(float v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

// Top-left rule for a clockwise or anticlockwise triangle given the sign of its area.
bool IsTopLeft(float ax, float ay, float bx, float by, bool positive) {
  const float dx = bx - ax, dy = by - ay;
  // With y up, a "top" edge is horizontal and runs leftwards for positive area.
  return positive ? (dy < 0 || (dy == 0 && dx > 0)) : (dy > 0 || (dy == 0 && dx < 0));
}

}  // namespace

Color TextureView::Sample(Vector2 uv) const {
  float u = uv.x - std::floor(uv.x), v = uv.y - std::floor(uv.y);
  if (!std::isfinite(u) || !std::isfinite(v)) return Color::White();
  const int x = std::min(width - 1, static_cast<int>(u * static_cast<float>(width)));
  const int y = std::min(height - 1, static_cast<int>(v * static_cast<float>(height)));
  const Color32 p = pixels[static_cast<size_t>(y) * width + x];
  return {p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, p.a / 255.0f};
}

void Rasterizer::DrawTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                              const RasterState& state, const float* fog) {
  const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  if (!(std::fabs(area) > 1e-12f)) return;
  const bool positive = area > 0;
  const int minX = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
  const int maxX = std::min(target_.width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
  const int minY = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
  const int maxY = std::min(target_.height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
  if (minX > maxX || minY > maxY) return;
  ++triangles_;

  const bool tl0 = IsTopLeft(b.x, b.y, c.x, c.y, positive);
  const bool tl1 = IsTopLeft(c.x, c.y, a.x, a.y, positive);
  const bool tl2 = IsTopLeft(a.x, a.y, b.x, b.y, positive);
  const float inv = 1.0f / area;
  const bool textured = state.texture.Valid();
  const bool sameColor = a.color == b.color && b.color == c.color;

  for (int y = minY; y <= maxY; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    for (int x = minX; x <= maxX; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      float w0 = ((c.x - b.x) * (py - b.y) - (c.y - b.y) * (px - b.x)) * inv;
      float w1 = ((a.x - c.x) * (py - c.y) - (a.y - c.y) * (px - c.x)) * inv;
      float w2 = 1.0f - w0 - w1;
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      if ((w0 == 0 && !tl0) || (w1 == 0 && !tl1) || (w2 == 0 && !tl2)) continue;
      const size_t index = static_cast<size_t>(y) * target_.width + x;
      const float z = w0 * a.z + w1 * b.z + w2 * c.z;
      if (state.depthTest && !(z < target_.depth[index])) continue;

      Color color = sameColor ? a.color : a.color * w0 + b.color * w1 + c.color * w2;
      if (textured) {
        const float iw = w0 * a.invW + w1 * b.invW + w2 * c.invW;
        const float pu = (w0 * a.uv.x * a.invW + w1 * b.uv.x * b.invW + w2 * c.uv.x * c.invW) / iw;
        const float pv = (w0 * a.uv.y * a.invW + w1 * b.uv.y * b.invW + w2 * c.uv.y * c.invW) / iw;
        color = color * state.texture.Sample({pu, pv});
      }
      if (state.fog && fog != nullptr) {
        const float f = std::clamp(w0 * fog[0] + w1 * fog[1] + w2 * fog[2], 0.0f, 1.0f);
        const float alpha = color.a;
        color = Color::LerpUnclamped(color, state.fogColor, f);
        color.a = alpha;
      }
      Color32& out = target_.color[index];
      if (state.blend) {
        const float t = std::clamp(color.a, 0.0f, 1.0f);
        if (t <= 0) continue;
        out.r = ToByte(out.r / 255.0f + (color.r - out.r / 255.0f) * t);
        out.g = ToByte(out.g / 255.0f + (color.g - out.g / 255.0f) * t);
        out.b = ToByte(out.b / 255.0f + (color.b - out.b / 255.0f) * t);
        out.a = ToByte(out.a / 255.0f + (1.0f - out.a / 255.0f) * t);
      } else {
        out = Color32(ToByte(color.r), ToByte(color.g), ToByte(color.b), 255);
      }
      if (state.depthTest) target_.depth[index] = z;
    }
  }
}

}  // namespace td::draw
