// SPDX-License-Identifier: MIT
#include "game/scenes/TownMapPicture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"
#include "game/scenes/LevelScenes.h"
#include "game/scenes/TownLayout.h"

namespace game {

// Paints the town into a square pixel buffer as axis-aligned rectangles, each covering what was
// painted before it. The order of the steps is therefore the layering: surround, ground, water,
// pavements, asphalt, centre lines, houses, gas stations. `box` flattens a Box to its x and z
// extent and hands it to `fill`, which converts metres to pixels. The finished buffer goes into
// the texture in one go, with the lowest z in row 0.
std::shared_ptr<td::Texture2D> TownMapPicture::Draw(const TownLayout& layout, int pixels) {
  pixels = std::clamp(pixels, 16, 2048);
  const float half = LevelScenes::MAP_WORLD_HALF_SIZE;
  const float metresPerPixel = 2 * half / pixels;
  std::vector<td::Color32> out(static_cast<size_t>(pixels) * pixels);
  auto shade = [](td::Color c, float f) { return td::Color(c.r * f, c.g * f, c.b * f, 1); };
  auto fill = [&](float x0, float z0, float x1, float z1, td::Color colour) {
    // The low edge rounds down and the high edge up, so a thin box still marks a pixel. At 2 m per
    // pixel, a box from 5 m to 9 m past the map's low side fills pixels 2, 3 and 4. Clamping to
    // 0..pixels cuts off what lies outside the map.
    const int a = std::clamp(static_cast<int>(std::floor((x0 + half) / metresPerPixel)), 0, pixels);
    const int b = std::clamp(static_cast<int>(std::ceil((x1 + half) / metresPerPixel)), 0, pixels);
    const int c = std::clamp(static_cast<int>(std::floor((z0 + half) / metresPerPixel)), 0, pixels);
    const int d = std::clamp(static_cast<int>(std::ceil((z1 + half) / metresPerPixel)), 0, pixels);
    const td::Color32 p = td::ToColor32(colour);
    for (int y = c; y < d; ++y)
      for (int x = a; x < b; ++x) out[static_cast<size_t>(y) * pixels + x] = p;
  };
  auto box = [&](const Box& b, td::Color colour, float grow = 0) {
    fill(b.centre.x - b.size.x / 2 - grow, b.centre.z - b.size.z / 2 - grow, b.centre.x + b.size.x / 2 + grow,
         b.centre.z + b.size.z / 2 + grow, colour);
  };
  const TownLayout::Palette& palette = layout.palette;
  fill(-half, -half, half, half, shade(palette.ground, 0.55f));
  const float g = layout.groundSize / 2;
  fill(-g, -g, g, g, palette.ground);
  for (const Box& w : layout.water) box(w, td::Color(0.2f, 0.45f, 0.75f, 1));
  // Pavements of all roads come before any asphalt; in a single loop, a later road's pavement
  // would cut across an earlier road at their crossing.
  for (const TownLayout::Road& road : layout.roads) box(road.box, palette.pavement, 3);
  for (const TownLayout::Road& road : layout.roads) box(road.box, td::Color(0.3f, 0.3f, 0.33f, 1));
  for (const TownLayout::Road& road : layout.roads) {
    // The centre line, one pixel wide at least.
    Box line = road.box;
    const float width = std::max(metresPerPixel, 0.4f);
    // The line runs along the road's longer side, so the shorter one is narrowed; a square box
    // counts as running along z.
    if (line.size.z >= line.size.x) line.size.x = width;
    else line.size.z = width;
    box(line, td::Color(0.95f, 0.95f, 0.85f, 1));
  }
  for (size_t i = 0; i < layout.houses.size(); ++i) {
    const td::Color wall = palette.walls[i % palette.walls.size()];
    box(layout.houses[i], shade(wall, 0.6f), 0);
    // A negative grow shrinks the rectangle, which leaves the darker one beneath visible as a rim
    // at least one pixel wide.
    box(layout.houses[i], wall, -std::max(metresPerPixel, 0.8f));
  }
  for (const td::Vector3& s : layout.gasStations) box({s, {8, 1, 8}}, td::Color(1, 0.8f, 0.1f, 1));
  auto texture = std::make_shared<td::Texture2D>(pixels, pixels);
  texture->SetPixels32(out);
  texture->name = "TownMap";
  return texture;
}

}  // namespace game
