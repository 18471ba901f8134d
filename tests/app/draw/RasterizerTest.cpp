// SPDX-License-Identifier: MIT
// Triangle filling: faces that share an edge cover each pixel once, with no gap between
// them, whatever the edge's slope (the fast interior and the exact edge tests must agree).
#include <gtest/gtest.h>

#include <cmath>

#include "app/draw/Rasterizer.h"

namespace td::draw {
namespace {

TEST(Rasterizer, FacesSharingAnEdgeCoverEachPixelOnce) {
  struct Case {
    const char* name;
    Vector2 p[4];  // a convex quad, drawn as two triangles sharing the diagonal p0-p2
  } cases[] = {
      {"axis-aligned, on half pixels", {{10.5f, 10.5f}, {200.5f, 10.5f}, {200.5f, 120.5f}, {10.5f, 120.5f}}},
      {"rotated", {{100, 5}, {230, 60}, {170, 190}, {40, 130}}},
      {"a nearly horizontal diagonal", {{5, 50.5f}, {250, 45}, {250, 50.5001f}, {5, 55}}},
      {"thin sliver", {{3, 3}, {250, 4}, {251, 5.5f}, {4, 4.2f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Framebuffer fb;
    fb.Resize(256, 200);
    fb.Clear(Color32(0, 0, 0, 255));
    Rasterizer raster(fb);
    RasterState state;
    state.depthTest = false;
    state.blend = true;
    auto v = [&](int i) {
      RasterVertex r;
      r.x = c.p[i].x;
      r.y = c.p[i].y;
      r.color = Color(1, 1, 1, 0.5f);
      return r;
    };
    raster.DrawTriangle(v(0), v(1), v(2), state);
    raster.DrawTriangle(v(0), v(2), v(3), state);
    // Once painted reads 128; twice would read 191. Pixels whose centres lie inside the quad
    // (by more than a hair) must be painted: no gap along the shared edge.
    auto inside = [&](float x, float y) {
      for (int i = 0; i < 4; ++i) {
        const Vector2 a = c.p[i], b = c.p[(i + 1) % 4];
        const float cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        if (cross < 1e-2f) return false;  // the quads run anticlockwise
      }
      return true;
    };
    int painted = 0;
    for (int y = 0; y < fb.height; ++y)
      for (int x = 0; x < fb.width; ++x) {
        const uint8_t level = fb.At(x, y).r;
        ASSERT_TRUE(level == 0 || level == 128) << x << ", " << y << " reads " << int(level);
        if (level == 128) ++painted;
        if (inside(x + 0.5f, y + 0.5f)) {
          ASSERT_EQ(level, 128) << "a gap at " << x << ", " << y;
        }
      }
    EXPECT_GT(painted, 0);
  }
}

}  // namespace
}  // namespace td::draw
