// SPDX-License-Identifier: MIT
#pragma once
// The showroom both the garage and the menu stand a car in: a room with a floor, the
// turntable (which stands still) under its light, the car container on it, and the main
// camera orbiting the car with MouseOrbitImproved. The camera's idle turn is the only
// motion, so a car that stays put keeps the paint studio's views true to its sides.

namespace td {
class Application;
class GameObject;
}  // namespace td

namespace game {

class MouseOrbitImproved;

struct Showroom {
  td::GameObject* container;
  td::GameObject* camera;
  MouseOrbitImproved* orbit;

  static Showroom Build(td::Application& app);
};

}  // namespace game
