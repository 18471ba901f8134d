// SPDX-License-Identifier: MIT
#include "game/UI/IconArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Service.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace game {
namespace {

using td::Vector2;
constexpr float PI = 3.14159265f;

// A shape is a test of a point in 0..1 x 0..1 (y up).
using Shape = std::function<bool(Vector2)>;

// Even-odd test: a ray from q towards +x flips `inside` at every edge it crosses, which also
// handles concave outlines such as the star. An edge counts only when its ends lie on different
// sides of q.y, so the division never meets a zero height.
bool InPolygon(const std::vector<Vector2>& p, Vector2 q) {
  bool inside = false;
  // j trails i and starts at the last point, which closes the outline. With no points the loop
  // never runs and the result is false.
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
    if ((p[i].y > q.y) != (p[j].y > q.y) && q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
      inside = !inside;
  return inside;
}
Shape Polygon(std::vector<Vector2> points) {
  return [points = std::move(points)](Vector2 q) { return InPolygon(points, q); };
}
Shape Rect(float x0, float y0, float x1, float y1) {
  return [=](Vector2 q) { return q.x >= x0 && q.x <= x1 && q.y >= y0 && q.y <= y1; };
}
Shape Circle(Vector2 c, float r) {
  return [=](Vector2 q) { return (q - c).SqrMagnitude() <= r * r; };
}
// A ring between radii r0 and r1, between the angles a0 and a1 (degrees, 0 along +x).
Shape Arc(Vector2 c, float r0, float r1, float a0, float a1) {
  return [=](Vector2 q) {
    const float d = (q - c).Magnitude();
    if (d < r0 || d > r1) return false;
    // atan2 yields -180 to 180, so an arc reaching past 180 has to be given as two arcs, as the
    // dial does.
    const float a = std::atan2(q.y - c.y, q.x - c.x) * 180 / PI;
    return a >= a0 && a <= a1;
  };
}
// The operands are copied into the closure, so a shape built from temporaries stays valid after
// ShapeOf returns.
Shape Minus(Shape a, Shape b) {
  return [=](Vector2 q) { return a(q) && !b(q); };
}
Shape Any(std::vector<Shape> shapes) {
  return [shapes = std::move(shapes)](Vector2 q) {
    for (const Shape& s : shapes)
      if (s(q)) return true;
    return false;
  };
}
Shape Mirrored(Shape s) {
  return [=](Vector2 q) { return s(Vector2(1 - q.x, q.y)); };
}

Shape ArrowLeft() {
  // The shaft starts at 0.45, inside the head that ends at 0.5, so no seam shows between them.
  return Any({Polygon({{0.12f, 0.5f}, {0.5f, 0.85f}, {0.5f, 0.15f}}), Rect(0.45f, 0.38f, 0.88f, 0.62f)});
}

Shape ShapeOf(Icon icon) {
  switch (icon) {
    case Icon::PAUSE:
      return Any({Rect(0.24f, 0.18f, 0.42f, 0.82f), Rect(0.58f, 0.18f, 0.76f, 0.82f)});
    case Icon::INDICATOR_LEFT:
      return ArrowLeft();
    case Icon::INDICATOR_RIGHT:
      return Mirrored(ArrowLeft());
    case Icon::HAZARD:
      // The smaller triangle is cut out of the larger, leaving an outline; its bottom bar runs
      // from y 0.12 to 0.25.
      return Minus(Polygon({{0.5f, 0.92f}, {0.06f, 0.12f}, {0.94f, 0.12f}}),
                   Polygon({{0.5f, 0.7f}, {0.25f, 0.25f}, {0.75f, 0.25f}}));
    case Icon::LIGHTS:  // a lamp's round face with its beams
      // Cutting away everything left of x 0.62 leaves the right half of the circle, and the narrow
      // rectangle forms its flat back.
      return Any({Minus(Circle({0.62f, 0.5f}, 0.3f), Rect(0, 0, 0.62f, 1)), Rect(0.55f, 0.2f, 0.62f, 0.8f),
                  Rect(0.1f, 0.62f, 0.46f, 0.7f), Rect(0.1f, 0.46f, 0.46f, 0.54f), Rect(0.1f, 0.3f, 0.46f, 0.38f)});
    case Icon::HORN:  // a flared trumpet with the sound leaving it
      // Both sound arcs are centred on the middle of the trumpet's mouth and open 50 degrees to
      // either side of +x.
      return Any({Rect(0.08f, 0.4f, 0.26f, 0.6f), Polygon({{0.26f, 0.42f}, {0.56f, 0.16f}, {0.56f, 0.84f}, {0.26f, 0.58f}}),
                  Arc({0.56f, 0.5f}, 0.14f, 0.2f, -50, 50), Arc({0.56f, 0.5f}, 0.28f, 0.34f, -50, 50)});
    case Icon::SIREN:  // a dome on a base, with rays
      // Only the circle's upper half is kept. It ends at y 0.4 and the base at 0.38, which leaves
      // a thin gap between them.
      return Any({Minus(Circle({0.5f, 0.4f}, 0.26f), Rect(0, 0, 1, 0.4f)), Rect(0.18f, 0.26f, 0.82f, 0.38f),
                  Polygon({{0.47f, 0.74f}, {0.53f, 0.74f}, {0.53f, 0.94f}, {0.47f, 0.94f}}),
                  Polygon({{0.2f, 0.66f}, {0.24f, 0.62f}, {0.12f, 0.5f}, {0.08f, 0.54f}}),
                  Polygon({{0.8f, 0.66f}, {0.76f, 0.62f}, {0.88f, 0.5f}, {0.92f, 0.54f}})});
    case Icon::CAMERA:
      // The inner Minus makes a ring from radius 0.1 to 0.18. Cutting that ring out of the body
      // leaves a solid disc in the middle as the lens.
      return Minus(Any({Rect(0.1f, 0.22f, 0.9f, 0.7f), Rect(0.34f, 0.7f, 0.6f, 0.8f)}),
                   Minus(Circle({0.5f, 0.46f}, 0.18f), Circle({0.5f, 0.46f}, 0.1f)));
    case Icon::MAP:  // a folded map
      // Gaps of 0.03 between the three panels mark the folds, about two pixels at size 64.
      return Any({Polygon({{0.08f, 0.2f}, {0.36f, 0.12f}, {0.36f, 0.8f}, {0.08f, 0.88f}}),
                  Polygon({{0.39f, 0.12f}, {0.61f, 0.2f}, {0.61f, 0.88f}, {0.39f, 0.8f}}),
                  Polygon({{0.64f, 0.2f}, {0.92f, 0.12f}, {0.92f, 0.8f}, {0.64f, 0.88f}})});
    case Icon::REFUEL:  // a pump with its window and hose
      return Any({Minus(Rect(0.18f, 0.1f, 0.58f, 0.86f), Rect(0.26f, 0.56f, 0.5f, 0.78f)), Rect(0.1f, 0.06f, 0.66f, 0.14f),
                  Rect(0.58f, 0.62f, 0.72f, 0.68f), Rect(0.72f, 0.3f, 0.78f, 0.68f), Rect(0.72f, 0.26f, 0.86f, 0.32f)});
    case Icon::RESET:  // a turning arrow
      return Any({Arc({0.5f, 0.5f}, 0.22f, 0.34f, -150, 120),
                  Polygon({{0.12f, 0.62f}, {0.42f, 0.62f}, {0.24f, 0.86f}})});
    case Icon::EXIT_CAR:  // a door with an arrow out of it
      // The arrow's shaft starts at 0.35, within the door's opening, and crosses its right side.
      return Any({Minus(Rect(0.1f, 0.1f, 0.55f, 0.9f), Rect(0.18f, 0.18f, 0.47f, 0.82f)), Rect(0.35f, 0.44f, 0.72f, 0.56f),
                  Polygon({{0.7f, 0.3f}, {0.94f, 0.5f}, {0.7f, 0.7f}})});
    case Icon::PLAYER_ARROW:
      return Polygon({{0.5f, 0.95f}, {0.85f, 0.1f}, {0.5f, 0.3f}, {0.15f, 0.1f}});
    case Icon::STATION:  // a drop of fuel
      // At y 0.5 the circle reaches about 0.253 to either side, so the triangle's corners at 0.25
      // sit just inside it and the outline has no step.
      return Any({Circle({0.5f, 0.38f}, 0.28f), Polygon({{0.5f, 0.95f}, {0.25f, 0.5f}, {0.75f, 0.5f}})});
    case Icon::MISSION: {  // a five-pointed star
      std::vector<Vector2> star;
      for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, starting straight up, alternate between the outer and
        // inner radius; the first is at (0.5, 0.96).
        const float a = PI / 2 + i * PI / 5, r = i % 2 == 0 ? 0.46f : 0.19f;
        star.emplace_back(0.5f + r * std::cos(a), 0.5f + r * std::sin(a));
      }
      return Polygon(std::move(star));
    }
    case Icon::LOCK:  // a padlock: the shackle over the body with its keyhole
      // The legs continue the arc's ends: 0.5 - 0.25 = 0.25 and 0.5 - 0.16 = 0.34. They run down
      // to 0.4, below the body's top at 0.46, so the parts join.
      return Any({Arc({0.5f, 0.52f}, 0.16f, 0.25f, 0, 180), Rect(0.25f, 0.4f, 0.34f, 0.52f), Rect(0.66f, 0.4f, 0.75f, 0.52f),
                  Minus(Rect(0.18f, 0.08f, 0.82f, 0.46f), Any({Circle({0.5f, 0.3f}, 0.06f), Rect(0.47f, 0.14f, 0.53f, 0.3f)}))});
    case Icon::DIAL: {
      // The ring runs from -45 up through 180 and on from -180 to -135, 270 degrees in all.
      std::vector<Shape> parts{Arc({0.5f, 0.5f}, 0.43f, 0.47f, -45, 225), Arc({0.5f, 0.5f}, 0.43f, 0.47f, -180, -135)};
      for (int i = 0; i <= 9; ++i) {  // ticks from -135 to +135 about straight up
        // The first tick is at 225 degrees, lower left, and the tenth at 225 - 270 = -45, lower
        // right, so they run clockwise.
        const float a = (90 + 135 - 30 * i) * PI / 180;
        const Vector2 d(std::cos(a), std::sin(a)), n(-d.y, d.x);
        const Vector2 p = Vector2(0.5f, 0.5f) + d * 0.42f, q = Vector2(0.5f, 0.5f) + d * 0.33f;
        // d points outwards and n across it, so each tick is a bar 0.03 wide from radius 0.33 to
        // 0.42, just short of the ring.
        parts.push_back(Polygon({p + n * 0.015f, q + n * 0.015f, q - n * 0.015f, p - n * 0.015f}));
      }
      return Any(std::move(parts));
    }
    case Icon::NEEDLE:
      return Any({Polygon({{0.48f, 0.5f}, {0.495f, 0.9f}, {0.505f, 0.9f}, {0.52f, 0.5f}}), Circle({0.5f, 0.5f}, 0.05f)});
    case Icon::BUTTON_FACE:
      break;
  }
  // BUTTON_FACE comes here as a plain full square; SpriteOf takes the rounded face from ButtonFace
  // instead.
  return Rect(0, 0, 1, 1);
}

// Coverage of `shape` over each pixel, by SAMPLES x SAMPLES points inside it.
std::shared_ptr<td::Texture2D> Rasterise(const Shape& shape, int width, int height) {
  auto texture = std::make_shared<td::Texture2D>(width, height);
  constexpr int S = IconArt::SAMPLES;
  std::vector<td::Color32> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int hits = 0;
      for (int sy = 0; sy < S; ++sy)
        for (int sx = 0; sx < S; ++sx)
          hits += shape(Vector2((x + (sx + 0.5f) / S) / width, (y + (sy + 0.5f) / S) / height)) ? 1 : 0;
      // Coverage goes into alpha alone: 8 hits of 16 give 8 * 255 / 16 = 127, and 16 give 255. The
      // colour stays white even at zero alpha, so smoothed edges gain no dark fringe.
      pixels[static_cast<size_t>(y) * width + x] = td::Color32(255, 255, 255, static_cast<uint8_t>(hits * 255 / (S * S)));
    }
  texture->SetPixels32(pixels);
  return texture;
}

// Sprites shared across one application: icons by kind, button faces by their clamped pixel size.
struct IconLibrary final : td::Service {
  std::map<Icon, std::shared_ptr<td::Sprite>> icons;
  std::map<std::pair<int, int>, std::shared_ptr<td::Sprite>> faces;
};

}  // namespace

std::shared_ptr<td::Texture2D> IconArt::Draw(Icon icon, int size) {
  // Zero and negative sizes become 1, so the buffer is never empty and the sampling never divides
  // by zero.
  size = std::clamp(size, 1, 1024);
  return Rasterise(ShapeOf(icon), size, size);
}

std::shared_ptr<td::Sprite> IconArt::SpriteOf(td::Application& app, Icon icon) {
  auto& library = app.GetService<IconLibrary>();
  // The first request inserts an empty entry, filled below through this reference; map references
  // stay valid when other entries are added.
  auto& sprite = library.icons[icon];
  if (sprite) return sprite;
  if (icon == Icon::BUTTON_FACE) return sprite = ButtonFace(app, SIZE, SIZE);
  auto texture = Draw(icon);
  texture->name = "Icon";
  return sprite = td::Sprite::FromTexture(texture);
}

std::shared_ptr<td::Sprite> IconArt::ButtonFace(td::Application& app, int width, int height) {
  // Clamping comes before the lookup, so requests for 3 x 3 and 4 x 4 share one entry.
  width = std::clamp(width, 4, 2048);
  height = std::clamp(height, 4, 2048);
  auto& sprite = app.GetService<IconLibrary>().faces[{width, height}];
  if (sprite) return sprite;
  // Corners rounded by a sixth of the shorter side (at most 10 pixels); inside, white over
  // a one-pixel rim and a shade along the bottom, so a tint still colours the whole face.
  const float r = std::min(10.0f, std::min(width, height) / 6.0f);
  auto texture = std::make_shared<td::Texture2D>(width, height);
  std::vector<td::Color32> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The nearest point of the rectangle inset by r on every side. As r is at most a sixth of
      // the shorter side, the lower bound never exceeds the upper, which std::clamp requires.
      const float cx = std::clamp(x + 0.5f, r, width - r), cy = std::clamp(y + 0.5f, r, height - r);
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      // Alpha falls from 1 to 0 across one pixel centred on the rounded edge: with r 10, a
      // distance of 10.2 gives 0.3.
      const float alpha = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
      const bool rim = d > r - 1.5f || x == 0 || y == 0 || x == width - 1 || y == height - 1;
      const bool shade = y < 4;
      // The rim wins over the shade, so the bottom row is 150 and the shade shows in the three
      // rows above it.
      const uint8_t grey = rim ? 150 : shade ? 205 : 255;
      pixels[static_cast<size_t>(y) * width + x] = td::Color32(grey, grey, grey, static_cast<uint8_t>(alpha * 255));
    }
  texture->SetPixels32(pixels);
  texture->name = "ButtonFace";
  sprite = td::Sprite::FromTexture(texture);
  return sprite;
}

}  // namespace game
