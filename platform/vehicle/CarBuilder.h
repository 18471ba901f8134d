// SPDX-License-Identifier: MIT
#pragma once
// Building drivable cars, shared by the game's car prefabs and the package's tests.
//
// Layout (the game's car models use the same): the root stands at ground level, x right,
// y up, z forward; the body is one box collider whose bottom is at the wheel centres; the
// wheels are children named Wheel_FL, Wheel_FR, Wheel_RL, Wheel_RR with their centres at
// (±track/2, wheelRadius, ±wheelBase/2).
//
// AddVehicleComponents equips a root that already has its body (Rigidbody, colliders) and
// wheel objects: a CarWheel on each named wheel (the front ones steer, the driven ones as
// wheelDrive says, the rear ones take the handbrake), the CarController on the root with
// the wheels' radius, the body's centre of mass set between the wheels just above the
// axles, and the optional parts. BuildBody makes only the body and the wheel objects;
// BuildCar does both. They are meant for prefab
// builders (the hierarchy wakes afterwards); used on a live object the components wake
// as they are added, which works as well because the controller collects its wheels when
// it starts.

#include <array>

#include "engine/math/Vector3.h"
#include "platform/vehicle/CarController.h"

namespace td {
class GameObject;
}

namespace td::vehicle {

struct CarParts {
  float wheelRadius = 0.34f;  // metres
  CarController::WheelDrive wheelDrive = CarController::WheelDrive::REAR;
  float maxspeed = 160;       // km/h
  bool enterExit = true;       // a CarEnterExit on a child "EnterExit" at the root's origin
  bool computerDriver = false;  // a ComputerDriver on the root
  bool networkSync = false;    // a CarNetworkSync on the root (left enabled)
};

struct CarSpec {
  Vector3 bodySize = Vector3(1.8f, 1.4f, 4.4f);  // box collider edges, metres
  float mass = 1400;                              // kilograms
  float wheelBase = 2.6f;                         // front to rear axle, metres
  float track = 1.55f;                            // left to right wheel centres, metres
  CarParts parts;
};

struct CarBuilder {
  static constexpr std::array<const char*, 4> WHEEL_NAMES = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
  static constexpr const char* ENTER_EXIT_NAME = "EnterExit";
  // Height above the axles of the lowered centre of mass, metres.
  static constexpr float CENTER_OF_MASS_RISE = 0.15f;

  // Body, wheels and controller on `root`; returns the controller.
  static CarController* BuildCar(GameObject& root, const CarSpec& design = {});
  // The rigid body (an existing one is kept), the body's box collider and the four wheel
  // objects, without any of the package's components.
  static void BuildBody(GameObject& root, const CarSpec& design);
  // The package's components on a root that has its body and wheel objects. Wheels that
  // are missing are reported with one Warning line each.
  static CarController* AddVehicleComponents(GameObject& root, const CarParts& parts = {});
};

}  // namespace td::vehicle
