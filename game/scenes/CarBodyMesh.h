// SPDX-License-Identifier: MIT
#pragma once
// The body mesh of a car model: a box of the body's size, each side cut into a grid of
// quads, with texture coordinates laid out as a 3 x 2 atlas of the six sides (front -z,
// back +z, right +x, left -x, top +y, bottom -y, in that order, left to right and bottom
// row first), so that the brush painter can stamp decals on any side.

#include <memory>

#include "engine/math/Vector3.h"

namespace td {
class Mesh;
}

namespace game {

struct CarBodyMesh {
  // Quads per side along each edge: 2 × 6 × cells² triangles.
  static constexpr int DEFAULT_CELLS = 8;
  // Centred on the origin; size is the box's edges in metres.
  static std::shared_ptr<td::Mesh> Build(td::Vector3 size, int cells = DEFAULT_CELLS);
};

}  // namespace game
