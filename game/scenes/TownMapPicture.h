// SPDX-License-Identifier: MIT
#pragma once
// The picture the minimap and the GPS map show: the town seen from above, drawn from its
// layout (TownLayout.h) so it always matches the streets the player drives. It covers the
// square of LevelScenes::MAP_WORLD_HALF_SIZE metres about the origin, +x to the right and
// +z up, in the town's palette: the ground, the roads in asphalt with their centre lines,
// the houses in their wall colours with a darker outline, the water, and the gas stations
// as yellow squares.

#include <memory>

namespace td {
class Texture2D;
}

namespace game {

struct TownLayout;

struct TownMapPicture {
  static constexpr int PIXELS = 512;  // along each side
  static std::shared_ptr<td::Texture2D> Draw(const TownLayout& layout, int pixels = PIXELS);
};

}  // namespace game
