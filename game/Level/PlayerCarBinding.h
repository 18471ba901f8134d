#pragma once
// The one place where the parts of a level that follow the player's car are attached to
// it: the car camera, the GPS map, the corner minimap, the route arrow, the HUD and the
// walking player. A new
// part that follows the player's car (a cockpit, a mission marker, a fuel display...)
// adds its line here, in Bind and, when it changes as the player walks, in GetIn and
// GetOut; the level controller only hands the car over.
//
// Bind(car), for each new player's car (the single-player car when the level starts, the
// car spawned after each multiplayer room join):
//   the car camera follows the car; the HUD takes the car's controller; when the car has
//   an enter-exit component the walking player gets in, the GPS map's and the minimap's
//   target is the car controller's transform and the route arrow's reference position the camera pivot
//   (its heading reference stays as it was); a car without one deactivates the walking
//   player; the driver's hands show exactly in the cockpit view.
// GetIn: only when the walking player has a car in reach and the player's car can be
//   entered: the walking player gets into the player's car (whichever car is in reach),
//   the map and the arrow follow the car as in Bind, the arrow's heading taken from the
//   car camera (none without a camera).
// GetOut: only while the player sits in the car: the player gets out; the maps' target
//   and the arrow's reference position are the walking player's first-person camera, the
//   arrow without a heading reference.
// Release: the car is about to go with the room it belongs to; a walking player sitting
//   in it is taken out first (world pose kept) so that it lives on for the next car.
//
// A binding is made for the call at hand from the level's current parts, any of which
// may be missing (it is then skipped); it keeps nothing across frames.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/Car/CarChildren.h"

namespace td::vehicle {
class CarCamera;
class CarController;
class CarEnterExit;
}  // namespace td::vehicle

namespace game {

class GPSNavigator;
class GuiController3;
class MinimapController;
class NavigationTransform;
class PlayerController;

class PlayerCarBinding {
 public:
  // What follows the player's car.
  struct Parts {
    td::vehicle::CarCamera* camera = nullptr;
    GPSNavigator* map = nullptr;
    NavigationTransform* arrow = nullptr;
    GuiController3* hud = nullptr;
    PlayerController* walker = nullptr;
    MinimapController* minimap = nullptr;
  };
  // The player's car as the level keeps it.
  struct Car {
    td::Transform* root = nullptr;
    td::vehicle::CarController* controller = nullptr;
    td::vehicle::CarEnterExit* enterExit = nullptr;
  };

  explicit PlayerCarBinding(const Parts& parts) : parts_(parts) {}

  // `car` becomes the player's car; returns the parts of it the level keeps.
  Car Bind(td::GameObject& car) const;
  // True when the walking player got in.
  bool GetIn(const Car& car) const;
  // True when the player got out.
  bool GetOut(const Car& car) const;
  void Release(const Car& car) const;
  // The driver's hands (a child named HANDS_OBJECT_NAME, inactive ones included) shown
  // exactly in the camera's cockpit view; a car without hands is left alone.
  void ShowHands(const Car& car) const;

  static constexpr const char* HANDS_OBJECT_NAME = CarChildren::HANDS;

 private:
  // The maps and the arrow's reference position follow the car.
  void RouteFromCar(const Car& car) const;

  Parts parts_;
};

}  // namespace game
