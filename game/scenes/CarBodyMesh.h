// SPDX-License-Identifier: MIT
#pragma once
// The meshes a car is drawn with.
//
// The body: a box of the body's size, each side cut into a grid of quads, with texture
// coordinates laid out as a 3 x 2 atlas of the six sides (front -z, back +z, right +x,
// left -x, top +y, bottom -y, in that order, left to right and bottom row first), so that
// the brush painter can stamp decals on any side. The grid is then shaped into a car: the
// lower part keeps the box, the upper part rises into a cabin (narrower than the body, with
// sloping screens), falls to a bonnet at +z and to the tail at -z. The shape moves vertices
// only, so every side keeps its cell of the atlas.
//
// The glass: the cabin's windows, a band around the cabin just outside the body's surface
// (never at the same depth, so the two do not fight). The wheel: a tyre of a few flat
// sides about the x axis, so its turning shows. A lamp: a small flat box.

#include <memory>

#include "engine/math/Vector3.h"

namespace td {
class Mesh;
}

namespace game {

struct CarBodyMesh {
  // Quads per side along each edge: 2 × 6 × cells² triangles.
  static constexpr int DEFAULT_CELLS = 4;
  // Height of the waist line, where the cabin starts, as a share of the body's height.
  static constexpr float WAIST = 0.55f;
  static constexpr int WHEEL_SIDES = 8;

  // Centred on the origin; size is the box's edges in metres.
  static std::shared_ptr<td::Mesh> Build(td::Vector3 size, int cells = DEFAULT_CELLS);
  // In the body's frame (centred like Build's), moved by `offset` (the glass object's
  // position in the body's frame, taken away so the windows sit on the cabin).
  static std::shared_ptr<td::Mesh> BuildGlass(td::Vector3 size, td::Vector3 offset);
  static std::shared_ptr<td::Mesh> BuildWheel(float radius, float width);
  static std::shared_ptr<td::Mesh> BuildLamp(td::Vector3 size);

  // Where the shaped surface lies: the height (-1 bottom .. 1 roof, in halves of the body's
  // height) of the top at z (-1 boot .. 1 bonnet, in halves of its length).
  static float TopAt(float z);
};

}  // namespace game
