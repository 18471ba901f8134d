// SPDX-License-Identifier: MIT
#pragma once
// Getting into and out of a car, one per car on a child object of the car's root.
//
// Enter(player) remembers the walking player's object and, when nobody is in yet, switches
// the scene's car camera on, changes its view to the third-person view and makes it
// follow this car; parents the player object to this component's object at local zero
// with no rotation and deactivates it; makes the car controllable; shows the scene's
// dashboard, when there is one, bound to this car; isPlayerIn becomes true. While a
// player is in, Enter with another object is refused with a Warning line (the one inside
// stays remembered, so it can still get out).
//
// Exit() does nothing unless a remembered player is in. Otherwise the player object is
// detached, placed at the get-out point with only the point's heading (yaw) kept, and
// activated; the car camera is switched off; the car is no longer controllable; its
// engine stops unless the package's keepEnginesAlive is on; the dashboard is hidden;
// isPlayerIn becomes false.
//
// While nobody is in, the car is kept uncontrollable every frame. The get-out point is a
// child "GetOutPoint" of this object at local (-1.5, 0, 0), made when the component wakes
// if none was set (with this object at the car's origin: 1.5 m to the car's left).
//
// The camera and the dashboard are looked up when needed (the first of each in the
// scene, inactive objects included), so they may be created after the car.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "platform/vehicle/CarController.h"

namespace td {
class GameObject;
class Transform;
}  // namespace td

namespace td::vehicle {

class CarCamera;
class CarController;
class CarDashboard;

class CarEnterExit final : public Behaviour {
  TD_TYPE(CarEnterExit, Behaviour)

 public:
  static constexpr float GET_OUT_OFFSET_X = -1.5f;

  static void Register(TypeBuilder<CarEnterExit>& t);

  bool isPlayerIn = false;
  // Whether the car may be entered now; written by the scene's wiring (doors), read by
  // the HUD. Starts true.
  bool availableToEnter = true;
  bool AvailableToEnter() const { return availableToEnter; }
  void SetAvailableToEnter(bool available) { availableToEnter = available; }
  Ref<Transform> getOutPoint;

  void Enter(GameObject* player);
  void Exit();

  CarController* GetCarController() const { return carController_.Get(); }
  GameObject* GetPlayer() const { return player_.Get(); }

  void Awake() override;
  void Update() override;

 private:
  CarController* Car();
  Ref<CarController> carController_;
  Ref<GameObject> player_;
};

// The first component of type T on any live object of the current scene, inactive objects
// included; null when there is none.
CarCamera* FindCarCamera();
CarDashboard* FindCarDashboard();

}  // namespace td::vehicle
