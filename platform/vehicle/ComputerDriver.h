// SPDX-License-Identifier: MIT
#pragma once
// The computer driver of a car: drives its CarController (same object) along a list of
// waypoints while the car is controllable, every physics step. A car that is not
// controllable is left alone (its inputs are whatever code set last).
//
// Route: `waypoints` in order, or, when that list is empty, the children of
// waypointsContainer in child order (read when the route is reset). A waypoint counts as
// reached within nextWaypointPassRadius metres (horizontally); after the last one the
// route starts again when loopRoute is set, otherwise the driver stops at the last point
// and holds the car with the handbrake (routeFinished). Waypoints destroyed on the way
// are skipped.
//
// Speed: maximumSpeed (km/h) on straights, less before sharp turns, stopping distance
// kept before the end of an open route and before an obstacle straight ahead (any
// collider of obstacleLayers but the car's own, within a distance that grows with speed).
// The look-ahead ray is cast every few steps (drivers are staggered); in between, the
// obstacle seen last is taken to come nearer by the car's own travel.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"

namespace td {
class Transform;
}

namespace td::vehicle {

class CarController;

class ComputerDriver final : public Behaviour {
  TD_TYPE(ComputerDriver, Behaviour)

 public:
  static void Register(TypeBuilder<ComputerDriver>& t);

  std::vector<Ref<Transform>> waypoints;
  Ref<Transform> waypointsContainer;
  bool loopRoute = true;
  float maximumSpeed = 60;            // km/h
  float nextWaypointPassRadius = 6;   // metres
  float comfortDeceleration = 4;      // m/s² used to plan stops
  int obstacleLayers = Physics::DEFAULT_RAYCAST_LAYERS;
  float obstacleMinDistance = 6;      // metres looked ahead at a standstill
  float obstacleGap = 4;              // metres kept to an obstacle ahead

  // State.
  int currentWaypoint = 0;
  bool routeFinished = false;
  float obstacleDistance = -1;  // metres to the obstacle seen ahead, -1 for none

  // Back to the first waypoint (the route is read again from the container when the list
  // is empty).
  void ResetRoute();
  void SetWaypointsContainer(Transform* container);
  int WaypointCount() const;
  Transform* CurrentTarget() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  void CollectRoute();
  float LookAhead(const CarController& car, float reach);
  float FrontExtent(const CarController& car);
  Ref<CarController> car_;
  // The car's front beyond its origin, metres; measured once, on the first look ahead.
  float front_ = -1;
  // The look-ahead ray is cast every LOOK_EVERY steps; in between, an obstacle seen comes
  // nearer by the distance the car travels.
  int stepsToLook_ = 0;
  std::vector<Ref<Transform>> route_;
};

}  // namespace td::vehicle
