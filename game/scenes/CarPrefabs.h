// SPDX-License-Identifier: MIT
#pragma once
// The car models of the catalogue as prefabs. Every car has four, named after its model
// prefix ("Car02"), each made by its kind's recipe (CarRecipes.h):
//   "Car02"          the single-player car: a dynamic body on the root (rigid body and
//                    box collider), four wheel children, the vehicle package and the car
//                    systems
//   "Car02_Garage"   the same body for the garage turntable; kinematic, not drivable
//   "Car02_Network"  the multiplayer car, also registered as a networked template
//   "Car02_Convoy"   a computer-driven car of a convoy
//   "Car02_Traffic"  a traffic car: kinematic, driven along a town path
// Wheels are children of the root named CarChildren::WHEELS, their centres at
// (±track/2, wheelRadius, ±wheelBase/2) in the root's frame (x right, y up, z forward,
// the root at ground level).

#include <array>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "game/Car/CarChildren.h"
#include "game/scenes/CarRecipes.h"

namespace td {
class Application;
}  // namespace td

namespace game {

// A model's make-up and geometry. What the garage offers on it (colours, parts, prices) is
// its tuning options, found by carId (game/Garage/CarTuningOptions.h).
struct CarModelSpec {
  std::string carId;        // the catalogue entry drawn by this model
  std::string modelPrefix;  // prefab name stem: "Car02"
  td::Vector3 bodySize;     // box collider edges, metres
  float mass = 1000;        // kilograms
  float wheelRadius = 0.3f;  // metres
  float wheelBase = 2.5f;    // front to rear axle, metres
  float track = 1.5f;        // left to right wheel centres, metres
  std::string paintShader;   // shader of the body's paint material (its colour family)

  std::string PrefabName(CarModelKind kind) const;
};

struct CarPrefabs {
  static constexpr const char* GARAGE_SUFFIX = "_Garage";
  static constexpr const char* NETWORK_SUFFIX = "_Network";
  static constexpr const char* CONVOY_SUFFIX = "_Convoy";
  static constexpr const char* TRAFFIC_SUFFIX = "_Traffic";
  static constexpr std::array<const char*, 4> WHEEL_NAMES = CarChildren::WHEELS;

  // The game's car models, one per catalogue car.
  static const std::vector<CarModelSpec>& Models();
  // Registers the four prefabs of every model with the application, the network prefabs
  // as networked templates of its networking service, and the network synchronisation
  // among the components local models carry disabled.
  static void Register(td::Application& app);
};

}  // namespace game
