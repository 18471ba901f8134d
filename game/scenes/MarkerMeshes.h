// SPDX-License-Identifier: MIT
#pragma once
// The drawn-only shapes that mark places in the town for the player: a flat ring lying on
// the ground round a mission's start and a slim column of light rising from its middle
// (seen from down the street), both closed solids standing on y = 0, wound outwards.

#include <memory>

namespace td {
class Mesh;
}

namespace game {

struct MarkerMeshes {
  static constexpr int RING_SEGMENTS = 32;
  static constexpr int COLUMN_SIDES = 8;

  // A band `width` wide inside `outerRadius`, `height` tall.
  static std::shared_ptr<td::Mesh> Ring(float outerRadius, float width, float height);
  // A prism of `radius` round the y axis, `height` tall, capped at both ends.
  static std::shared_ptr<td::Mesh> Column(float radius, float height);
};

}  // namespace game
