// SPDX-License-Identifier: MIT
#pragma once
// What makes a town's layout read as a town on the screen, derived from the layout alone
// (TownLayout.h), so a designer who moves a road or a house moves its looks with it:
//   - the ground, the roads' asphalt and each house in the town's palette (walls taken in turn, a roof slab on
//     each), rows of windows on every side of a house, one floor every FLOOR_HEIGHT;
//   - along each road: dashed lines between its lanes, solid edge lines, kerbs and
//     pavements on both sides, broken where another road crosses; trees beyond the
//     pavements every TREE_SPACING, where no house, station, road or water stands;
//   - a post and a head over each street light, a canopy with pumps over each gas station,
//     a water surface for each water box, traffic lights at the corners of each crossing
//     (the green lamp lit).
// Everything here is drawn only: no collider, so nothing of it changes the driving. Each
// kind is one object holding one mesh for the whole town (a frame draws a few big meshes
// rather than hundreds of small objects).

#include <span>
#include <vector>

#include "engine/math/Vector3.h"

namespace td {
class Application;
class GameObject;
}  // namespace td

namespace game {

struct TownLayout;

class TownLooks {
 public:
  static constexpr float FLOOR_HEIGHT = 3.2f;
  static constexpr float GROUND_CELL = 25;  // metres, the ground's faces
  static constexpr float ROAD_CELL = 10;    // metres, a road's faces along it
  static constexpr float TREE_SPACING = 16;
  static constexpr float KERB_WIDTH = 0.3f;
  static constexpr float KERB_HEIGHT = 0.15f;
  static constexpr float PAVEMENT_WIDTH = 3;
  // Lane lines stand this little above the road (and are drawn with the road's depth bias).
  static constexpr float MARKING_LIFT = 0.02f;
  static constexpr float SIGNAL_HEIGHT = 3.2f;  // metres, a traffic light's post up to its head

  TownLooks(td::Application& app, const TownLayout& layout) : app_(app), layout_(layout) {}

  // The ground's and the houses' colours (they keep their colliders, which are then not
  // drawn), the roofs and the windows. Returns the "Windows" object, whose material glows
  // at night.
  td::GameObject* Dress(td::GameObject& town, td::GameObject& ground, std::span<td::GameObject* const> roads,
                        std::span<td::GameObject* const> houses);
  // Markings, kerbs, pavements, trees, lamp posts under `streetLights`, station canopies, water.
  void Streets(td::GameObject& town, std::span<const td::Vector3> streetLights);

 private:
  td::Application& app_;
  const TownLayout& layout_;
};

}  // namespace game
