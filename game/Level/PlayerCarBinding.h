// SPDX-License-Identifier: MIT
#pragma once
// Where the level hands its player's car to whatever follows it: the binding decides when
// a car is bound, when the player gets in or out and when the car is released, and raises
// that as the player's car events (game/Car/PlayerCarEvents.h). It knows none of the
// followers. A new part that follows the player's car (a cockpit, a mission marker, a race
// HUD) keeps a PlayerCarFollower, calls its Follow(*this, &Part::OnPlayerCar) in OnEnable
// and Leave() in OnDisable, and reads the car and the event's data in its handler; it is
// brought up to date when it starts listening after the car was bound.
//
// Today's followers: the car camera (PlayerCarCamera), the GPS map and the corner minimap
// (their target: the car's controller while the player drives, the walking player's eyes
// on foot), the route arrow (reference position the camera pivot while driving, heading
// the camera's once the player got in; the eyes and no heading on foot), the HUD (takes
// the car's controller) and the walking player (gets in when a car with an enter-exit
// component is bound, is deactivated by one without; gets in and out; a released car lets
// go of it, world pose kept, so that it lives on for the next car).
//
// Bind(car), for each new player's car (the single-player car when the level starts, the
// car spawned after each multiplayer room join): tags it "Player" and raises BOUND.
// GetIn: only when the walking player has a car in reach and the player's car can be
//   entered; raises GOT_IN (the walking player gets into the player's car, whichever car
//   is in reach).
// GetOut: only while the player sits in the car; raises GOT_OUT with the walking player's
//   first-person camera.
// Release: the car is about to go with the room it belongs to; raises RELEASED.
//
// A binding is made for the call at hand from the level's car camera and walking player,
// either of which may be missing; it keeps nothing across frames (the hub keeps the car).

#include "engine/core/GameObject.h"
#include "game/Car/PlayerCarEvents.h"

namespace td::vehicle {
class CarCamera;
}

namespace game {

class PlayerController;

class PlayerCarBinding {
 public:
  // `camera`: the view the route arrow measures and turns by while driving; `walker`: the
  // walking player, whose reach decides GetIn and whose eyes GetOut reports.
  PlayerCarBinding(td::vehicle::CarCamera* camera, PlayerController* walker) : camera_(camera), walker_(walker) {}

  // `car` becomes the player's car; returns it as the followers were handed it.
  PlayerCar Bind(td::GameObject& car) const;
  // True when the walking player got in.
  bool GetIn() const;
  // True when the player got out.
  bool GetOut() const;
  void Release() const;

 private:
  td::vehicle::CarCamera* camera_;
  PlayerController* walker_;
};

}  // namespace game
