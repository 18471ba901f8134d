#pragma once
// The car models of the catalogue as prefabs. Every car has three, named after its model
// prefix ("Car02"):
//   "Car02"          the single-player car: a dynamic body on the root (rigid body and
//                    box collider), four wheel children
//   "Car02_Garage"   the same car for the garage turntable; its body is kinematic
//   "Car02_Network"  the multiplayer car, also registered as a networked template
// Wheels are children of the root named Wheel_FL, Wheel_FR, Wheel_RL, Wheel_RR, their
// centres at (±track/2, wheelRadius, ±wheelBase/2) in the root's frame (x right, y up,
// z forward, the root at ground level).
//
// The vehicle package's components are not added here: the code that wires the package
// in registers a root hook (AddRootHook), which runs on every car root at the end of its
// build, before any Awake of the car (prefab builds wake the hierarchy afterwards).

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace td {
class Application;
class GameObject;
}  // namespace td

namespace game {

enum class CarModelKind { GAME, GARAGE, NETWORK };

struct CarModelSpec {
  std::string carId;        // the catalogue entry drawn by this model
  std::string modelPrefix;  // prefab name stem: "Car02"
  td::Vector3 bodySize;     // box collider edges, metres
  float mass = 1000;        // kilograms
  float wheelRadius = 0.3f;  // metres
  float wheelBase = 2.5f;    // front to rear axle, metres
  float track = 1.5f;        // left to right wheel centres, metres

  std::string PrefabName(CarModelKind kind) const;
};

struct CarPrefabs {
  static constexpr const char* GARAGE_SUFFIX = "_Garage";
  static constexpr const char* NETWORK_SUFFIX = "_Network";
  static constexpr std::array<const char*, 4> WHEEL_NAMES = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};

  // Called with the car root, its model and which of the three prefabs is being built.
  using RootHook = std::function<void(td::GameObject& root, const CarModelSpec& model, CarModelKind kind)>;

  // The game's car models, one per catalogue car.
  static const std::vector<CarModelSpec>& Models();
  // Registers the three prefabs of every model with the application, and the network
  // prefabs as networked templates of its networking service.
  static void Register(td::Application& app);
  // Hooks of the application, run in the order added on every car built afterwards.
  static void AddRootHook(td::Application& app, RootHook hook);
};

}  // namespace game
