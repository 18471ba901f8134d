// SPDX-License-Identifier: MIT
#include "game/UI/Backdrop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Service.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace game {
namespace {

using td::Color;

// t outside 0..1 gives the nearer end colour, which the sky and sun shading rely on. The result is
// opaque whatever the inputs' alpha.
Color Mix(Color a, Color b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// A small fixed generator, so the picture is the same on every machine.
struct Dice {
  uint32_t state = 20240611u;
  float Next() {
    // Unsigned arithmetic wraps modulo 2^32 by definition, so the sequence is the same everywhere.
    state = state * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
};

// A picture held in float colours, row 0 at the bottom. Fill paints boxes and Each runs a shader
// over every pixel; later calls paint over or blend with earlier ones. Colours are reduced to 8
// bits in Take, so blending does not add up rounding errors.
class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), pixels_(static_cast<size_t>(w) * h) {}
  // In 0..1 of the picture, y up.
  void Fill(float x0, float y0, float x1, float y1, Color c) {
    // The upper edges are exclusive: boxes that share an edge do not overlap, and one that rounds
    // to zero pixels draws nothing.
    const int a = Px(x0, w_), b = Px(x1, w_), lo = Px(y0, h_), hi = Px(y1, h_);
    for (int y = lo; y < hi; ++y)
      for (int x = a; x < b; ++x) Set(x, y, c);
  }
  template <class Shade>
  void Each(Shade shade) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        // Samples the pixel's centre: in a picture 16 wide, x = 0 gives u = 0.03125.
        const float u = (x + 0.5f) / w_, v = (y + 0.5f) / h_;
        Color c = Get(x, y);
        // c holds the colour painted so far. A shader that returns false leaves the pixel alone,
        // even if it changed c.
        if (shade(u, v, c)) Set(x, y, c);
      }
  }
  std::vector<td::Color32> Take() {
    std::vector<td::Color32> out(pixels_.size());
    for (size_t i = 0; i < out.size(); ++i) out[i] = td::ToColor32(pixels_[i]);
    return out;
  }

 private:
  // Rounds to the nearest pixel edge and clamps, so shapes may reach outside the picture: 1.2 of
  // 16 pixels rounds to 19 and is cut to 16.
  static int Px(float f, int n) { return std::clamp(static_cast<int>(std::lround(f * n)), 0, n); }
  Color Get(int x, int y) const { return pixels_[static_cast<size_t>(y) * w_ + x]; }
  void Set(int x, int y, Color c) { pixels_[static_cast<size_t>(y) * w_ + x] = c; }
  int w_, h_;
  std::vector<Color> pixels_;
};

// Holds the finished sprite as an application service, so that it is drawn once per application.
struct BackdropCache final : td::Service {
  std::shared_ptr<td::Sprite> sprite;
};

}  // namespace

// Paints back to front: sky, sun, skyline, ground and road, side houses, car. The order matters,
// because each layer covers the one before; the ground, for example, hides the sky colour below
// the horizon. Shapes are given in fractions of the picture, so the layout does not depend on its
// size.
std::shared_ptr<td::Texture2D> Backdrop::Draw(int width, int height) {
  // The lower bound keeps the divisions by width and height valid, the upper one limits memory
  // use.
  width = std::clamp(width, 16, 4096);
  height = std::clamp(height, 16, 4096);
  Canvas canvas(width, height);
  constexpr float HORIZON = 0.42f, VANISH_X = 0.5f;
  const Color skyTop(0.06f, 0.08f, 0.22f, 1), skyMid(0.36f, 0.22f, 0.42f, 1), skyLow(0.98f, 0.55f, 0.3f, 1);
  canvas.Each([&](float, float v, Color& c) {
    // 0 at the horizon and 1 at the top; the middle colour is reached at t = 0.35, about v = 0.62.
    // Below the horizon t is negative and Mix holds skyLow.
    const float t = (v - HORIZON) / (1 - HORIZON);
    c = t < 0.35f ? Mix(skyLow, skyMid, t / 0.35f) : Mix(skyMid, skyTop, (t - 0.35f) / 0.65f);
    return true;
  });
  const float aspect = static_cast<float>(width) / height;
  // The setting sun, low over the street's end.
  canvas.Each([&](float u, float v, Color& c) {
    // Scaling by the aspect measures both distances in picture heights, which keeps the sun round
    // in a wide picture.
    const float dx = (u - VANISH_X) * aspect, dy = v - (HORIZON + 0.05f);
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d > 0.16f) return false;
    // The glow starts at half strength at the disc's edge, (0.16 - 0.06) / 0.2 = 0.5, and fades to
    // 0 at 0.16, so it has no visible rim.
    c = d < 0.06f ? Color(1, 0.86f, 0.55f, 1) : Mix(c, Color(1, 0.75f, 0.45f, 1), (0.16f - d) / 0.2f);
    return true;
  });
  // One sequence serves the skyline, the side houses and their windows. Adding or removing a draw
  // changes everything random after it.
  Dice dice;
  // Far houses: a dark skyline along the horizon.
  for (float x = 0; x < 1; x += 0.02f + dice.Next() * 0.03f) {
    // Houses are 0.025 to 0.065 wide and start 0.02 to 0.05 apart, so some overlap and others
    // leave sky between them.
    const float w = 0.025f + dice.Next() * 0.04f, h = 0.03f + dice.Next() * 0.09f;
    canvas.Fill(x, HORIZON, x + w, HORIZON + h, Color(0.16f, 0.12f, 0.22f, 1));
  }
  // The ground and the road running to the vanishing point.
  canvas.Each([&](float u, float v, Color& c) {
    if (v >= HORIZON) return false;
    const float depth = (HORIZON - v) / HORIZON;            // 0 at the horizon, 1 at the bottom
    // From 0.04 at the horizon to 0.59 at the bottom, where the road is wider than the picture.
    const float half = 0.04f + depth * 0.55f;               // the road's half width there
    const float off = std::fabs(u - VANISH_X);
    if (off < half) {
      c = Mix(Color(0.2f, 0.19f, 0.22f, 1), Color(0.12f, 0.12f, 0.14f, 1), depth);
      // Dashes in the middle, longer as they come nearer.
      const float stripe = std::fmod(1.0f / (depth + 0.05f), 1.2f);
      if (off < 0.004f + depth * 0.012f && stripe < 0.5f) c = Color(0.9f, 0.85f, 0.7f, 1);
      if (std::fabs(off - half * 0.93f) < 0.002f + depth * 0.006f) c = Color(0.85f, 0.82f, 0.75f, 1);
    } else if (off < half * 1.15f) {
      c = Color(0.42f, 0.38f, 0.4f, 1);  // the pavements
    } else {
      c = Mix(Color(0.2f, 0.22f, 0.2f, 1), Color(0.1f, 0.13f, 0.1f, 1), depth);
    }
    return true;
  });
  // Houses on both sides, nearer ones taller, with windows lit here and there.
  for (int side = -1; side <= 1; side += 2) {
    for (int i = 0; i < 7; ++i) {
      // i runs from far to near, so nearer houses are painted over farther ones.
      const float near = static_cast<float>(i) / 6;                 // 0 far .. 1 near
      // At i = 3, near is 0.5 and the edge lies 0.32 from the middle: at 0.18 on the left, 0.82 on
      // the right.
      const float edge = VANISH_X + side * (0.09f + near * 0.46f);  // inner edge
      const float w = 0.03f + near * 0.12f, top = HORIZON + 0.08f + near * 0.38f + dice.Next() * 0.05f;
      const float base = HORIZON - near * 0.16f;
      const float x0 = side > 0 ? edge : edge - w, x1 = side > 0 ? edge + w : edge;
      const Color wall = Mix(Color(0.22f, 0.16f, 0.24f, 1), Color(0.34f, 0.22f, 0.25f, 1), dice.Next());
      canvas.Fill(x0, base, x1, top, wall);
      const float cell = 0.012f + near * 0.02f;
      // The limits keep whole windows inside the wall: a window is 0.7 cell high and ends at least
      // 0.2 cell below the top.
      for (float y = base + cell; y + cell * 0.6f < top - cell * 0.3f; y += cell * 1.4f)
        for (float x = x0 + cell * 0.5f; x + cell * 0.6f < x1; x += cell * 1.2f)
          if (dice.Next() < 0.55f) canvas.Fill(x, y, x + cell * 0.6f, y + cell * 0.7f, Color(1, 0.8f, 0.42f, 1));
    }
  }
  // A car driving away along the right lane, its tail lamps on.
  const float cx = 0.56f, cy = 0.1f, cw = 0.12f, ch = 0.07f;
  canvas.Each([&](float u, float v, Color& c) {
    const float x = (u - cx) / cw, y = (v - cy) / ch;  // -1..1 over the body
    if (std::fabs(x) > 1 || y < -1 || y > 1.9f) return false;
    // The shoulders narrow above y = 0.3, down to 0.91 of the half width at y = 0.6, where the
    // cabin begins.
    const bool body = y <= 0.6f && std::fabs(x) <= 1 - std::max(0.0f, y - 0.3f) * 0.3f;
    const bool cabin = y > 0.6f && y <= 1.8f && std::fabs(x) <= 0.78f - (y - 0.6f) * 0.18f;
    const bool wheel = y < -0.7f && std::fabs(x) > 0.55f && std::fabs(x) < 0.9f;
    // Wheels are tested first because they lie within the body's outline and would otherwise be
    // painted over by it.
    if (wheel) c = Color(0.05f, 0.05f, 0.05f, 1);
    else if (cabin) c = y > 0.75f && y < 1.65f && std::fabs(x) < 0.66f - (y - 0.6f) * 0.18f ? Color(0.25f, 0.3f, 0.4f, 1)
                                                                                          : Color(0.7f, 0.1f, 0.12f, 1);
    else if (body) {
      c = Color(0.75f, 0.12f, 0.14f, 1);
      // The absolute value of x gives a lamp on each side from one test.
      if (y > -0.1f && y < 0.25f && std::fabs(x) > 0.62f && std::fabs(x) < 0.92f) c = Color(1, 0.25f, 0.2f, 1);
      if (y > -0.45f && y < -0.15f && std::fabs(x) < 0.2f) c = Color(0.95f, 0.92f, 0.8f, 1);  // the plate
    } else {
      // Inside the bounding box but outside the car's outline, so the road stays visible.
      return false;
    }
    return true;
  });
  auto texture = std::make_shared<td::Texture2D>(width, height);
  texture->SetPixels32(canvas.Take());
  texture->name = "Backdrop";
  return texture;
}

std::shared_ptr<td::Sprite> Backdrop::SpriteOf(td::Application& app) {
  auto& cache = app.GetService<BackdropCache>();
  // Later calls return the same sprite, so a change made through one pointer shows wherever it is
  // used.
  if (!cache.sprite) cache.sprite = td::Sprite::FromTexture(Draw());
  return cache.sprite;
}

}  // namespace game
